#include "game/scenes/scene_content.h"

#include <algorithm>

#include "content/dinosaur_sounds.h"
#include "content/sound_library.h"
#include "game/scenes/impact_effects.h"
#include "game/scenes/level_table.h"
#include "game/scenes/rifle_table.h"

namespace game {

std::shared_ptr<const engine::AudioClip> SceneContent::sound(std::string_view name) const {
    return sounds ? content::sound(name) : nullptr;
}

std::vector<std::string> scene_sound_names() {
    std::vector<std::string> names;
    auto add = [&](std::string_view name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
    };
    for (const RifleRow& rifle : rifle_table())
        for (const std::string_view name : {rifle.sounds.shot, rifle.sounds.bolt_start, rifle.sounds.bolt_end,
                                            rifle.sounds.reload_start, rifle.sounds.reload_end})
            add(name);
    for (const Surface surface : {Surface::ground, Surface::wood, Surface::rock, Surface::flesh})
        add(impact_sound_name(surface));
    for (const char* name : {"shell_drop", "button_click"}) add(name);
    for (const LevelRow& row : level_table())
        for (const Animal& animal : row.animals) add(content::dinosaur_cry_name(animal.species, hit_cry_variant));
    return names;
}

}  // namespace game
