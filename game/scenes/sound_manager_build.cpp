#include "game/scenes/sound_manager_build.h"

#include "content/sound_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/deferred_clip.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/VolumeSettings.h"

namespace game {

SoundManager& build_sound_manager(engine::Scene& scene, const SceneContent& content) {
    engine::Object& root = scene.create_object("SoundManager");
    auto& sound = root.add_component<SoundManager>();
    root.add_component<VolumeSettings>();
    auto source = [&](const char* name, bool loop) -> engine::AudioSource& {
        auto& s = scene.create_object(name, &root).add_component<engine::AudioSource>();
        s.loop = loop;
        return s;
    };
    // The music is made on the sound library's threads once the scene first
    // plays it: a silent stand-in plays until it comes, so the scene never
    // waits for it, and the loop a scene never plays is never made.
    auto music = [&](const char* name, const char* clip) {
        engine::AudioSource& s = source(name, true);
        s.group = engine::AudioGroup::music;
        // Made when first played: a scene plays one of its two loops.
        if (content.sounds) engine::defer_clip_until_played(s, [clip] { return content::sound_future(clip); }, clip);
        return engine::Handle<engine::AudioSource>(s);
    };
    auto effect = [&](const char* name, const char* clip) {
        engine::AudioSource& s = source(name, false);
        s.clip = content.sound(clip);
        return engine::Handle<engine::AudioSource>(s);
    };
    sound._mainMenuBG = music("MainMenuMusic", "menu_music");
    sound._GamePlayBG = music("GamePlayMusic", "gameplay_music");
    sound._shellSound = effect("ShellSound", "shell_drop");
    sound._airClickSound = effect("ButtonClick", "button_click");
    return sound;
}

}  // namespace game
