#include "content/sound_library.h"

#include <map>
#include <mutex>

#include "content/dinosaur_sounds.h"
#include "content/effect_sounds.h"
#include "content/music.h"
#include "content/weapon_sounds.h"

namespace content {

namespace {

std::vector<std::string> make_names() {
    std::vector<std::string> names;
    for (int id = 0; id < 8; ++id) names.push_back("rifle_shot_" + std::to_string(id));
    for (const char* n : {"bolt_open", "bolt_close", "charge_pull", "charge_release", "mag_out", "mag_in", "shell_drop",
                          "impact_flesh", "impact_rock", "impact_dirt", "button_click"})
        names.emplace_back(n);
    for (const DinosaurKind kind : all_dinosaur_kinds) {
        for (int v = 0; v < dinosaur_cry_variants; ++v) names.push_back(dinosaur_cry_name(kind, v));
        names.push_back(dinosaur_steps_name(kind));
    }
    names.emplace_back("menu_music");
    names.emplace_back("gameplay_music");
    return names;
}

std::shared_ptr<const engine::AudioClip> shared(engine::AudioClip clip) {
    return std::make_shared<const engine::AudioClip>(std::move(clip));
}

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> clips;
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

const std::vector<std::string>& sound_names() {
    static const std::vector<std::string> names = make_names();
    return names;
}

bool is_music(std::string_view name) { return name == "menu_music" || name == "gameplay_music"; }

std::shared_ptr<const engine::AudioClip> synthesize_sound(std::string_view name) {
    for (int id = 0; id < 8; ++id)
        if (name == "rifle_shot_" + std::to_string(id)) return shared(rifle_shot_sound(id));
    if (name == "bolt_open") return shared(bolt_open_sound());
    if (name == "bolt_close") return shared(bolt_close_sound());
    if (name == "charge_pull") return shared(charge_pull_sound());
    if (name == "charge_release") return shared(charge_release_sound());
    if (name == "mag_out") return shared(mag_out_sound());
    if (name == "mag_in") return shared(mag_in_sound());
    if (name == "shell_drop") return shared(shell_drop_sound());
    if (name == "impact_flesh") return shared(impact_flesh_sound());
    if (name == "impact_rock") return shared(impact_rock_sound());
    if (name == "impact_dirt") return shared(impact_dirt_sound());
    if (name == "button_click") return shared(button_click_sound());
    if (name == "menu_music") return shared(menu_music());
    if (name == "gameplay_music") return shared(gameplay_music());
    for (const DinosaurKind kind : all_dinosaur_kinds) {
        for (int v = 0; v < dinosaur_cry_variants; ++v)
            if (name == dinosaur_cry_name(kind, v)) return shared(dinosaur_cry_sound(kind, v));
        if (name == dinosaur_steps_name(kind)) return shared(dinosaur_steps_sound(kind));
    }
    return nullptr;
}

std::shared_ptr<const engine::AudioClip> sound(std::string_view name) {
    Cache& c = cache();
    {
        const std::lock_guard lock(c.mutex);
        if (const auto found = c.clips.find(name); found != c.clips.end()) return found->second;
    }
    // Synthesized outside the lock, so one long piece of music does not hold up a click.
    auto clip = synthesize_sound(name);
    if (!clip) return nullptr;
    const std::lock_guard lock(c.mutex);
    // Another thread may have built it meanwhile; the first one kept wins, so
    // every caller shares one clip.
    return c.clips.emplace(std::string(name), std::move(clip)).first->second;
}

void preload_sounds() {
    for (const auto& name : sound_names())
        if (!is_music(name)) sound(name);
}

}  // namespace content
