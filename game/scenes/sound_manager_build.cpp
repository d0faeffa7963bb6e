#include "game/scenes/sound_manager_build.h"

#include "content/sound_library.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/deferred_clip.h"
#include "game/frontend/SoundManager.h"

namespace game {

SoundManager& build_sound_manager(engine::Scene& scene, const SceneContent& content) {
    engine::Object& root = scene.create_object("SoundManager");
    auto& sound = root.add_component<SoundManager>();
    auto source = [&](const char* name, bool loop) -> engine::AudioSource& {
        auto& s = scene.create_object(name, &root).add_component<engine::AudioSource>();
        s.loop = loop;
        return s;
    };
    // The music may still be in the making (on the sound library's threads):
    // a silent stand-in plays until it comes, so the scene need not wait for it.
    auto music = [&](const char* name, const char* clip) {
        engine::AudioSource& s = source(name, true);
        if (content.sounds) engine::defer_clip(s, content::sound_future(clip), clip);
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
