/*
 * Decides which sounds a scene gets and which are worth making ahead. Clip lookups go through the
 * content switch, while both name lists come from one template: it gathers the shared effects
 * first, then the voices of animals in the level rows its predicate accepts. Rifle and impact
 * sounds are therefore listed whatever the level.
 */
#include "game/scenes/scene_content.h"

#include <algorithm>

#include "content/sound_library.h"
#include "game/scenes/impact_effects.h"
#include "game/scenes/level_table.h"
#include "game/scenes/rifle_table.h"
#include "game/scenes/dinosaur_table.h"

namespace game {

std::shared_ptr<const engine::AudioClip> SceneContent::sound(std::string_view name) const {
    // Null is a normal result here and callers must allow for it; build_target_body, for one,
    // swaps in its own cry for the hit and death sounds.
    return sounds ? content::sound(name) : nullptr;
}

namespace {
// The shared effects, then the voices of the animals of the levels `include` picks.
template <class Include>
std::vector<std::string> sound_names_with_animals_of(const Include& include) {
    std::vector<std::string> names;
    auto add = [&](std::string_view name) {
        // Keeps first-seen order and one entry per name, so a species met in several levels adds
        // its voices once.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
    };
    for (const RifleRow& rifle : rifle_table())
        for (const std::string_view name : {rifle.sounds.shot, rifle.sounds.bolt_start, rifle.sounds.bolt_end,
                                            rifle.sounds.reload_start, rifle.sounds.reload_end})
            add(name);
    for (const Surface surface : {Surface::ground, Surface::wood, Surface::rock, Surface::flesh})
        add(impact_sound_name(surface));
    for (const char* name : {"shell_drop", "button_click"}) add(name);
    // The set pieces' voices: the poachers' rifles, a person's fall, the
    // helicopter's rotor and the jeep's engine.
    for (const char* name : {"enemy_shot", "human_death", "rotor_loop", "jeep_engine_loop"}) add(name);
    // The city's bomb.
    add("explosion");
    for (const LevelRow& row : level_table()) {
        if (!include(row)) continue;
        for (const Animal& animal : row.animals) {
            const SpeciesSounds sounds = species_sounds(animal.kind());
            for (const std::string& name : {sounds.attack, sounds.hit, sounds.death, sounds.steps}) add(name);
        }
    }
    return names;
}
}  // namespace

std::vector<std::string> scene_sound_names() {
    return sound_names_with_animals_of([](const LevelRow&) { return true; });
}

// Level 3 adds the voices of row 3 only; a number that matches no row leaves just the shared
// effects.
std::vector<std::string> level_sound_names(int level) {
    return sound_names_with_animals_of([level](const LevelRow& row) { return row.number == level; });
}

}  // namespace game
