#include "game/scenes/sound_manager_build.h"

#include "engine/audio/audio_source.h"
#include "game/frontend/SoundManager.h"

namespace game {

SoundManager& build_sound_manager(engine::Scene& scene, const SceneContent& content) {
    engine::Object& root = scene.create_object("SoundManager");
    auto& sound = root.add_component<SoundManager>();
    auto source = [&](const char* name, const char* clip, bool loop) {
        auto& s = scene.create_object(name, &root).add_component<engine::AudioSource>();
        s.clip = content.sound(clip);
        s.loop = loop;
        return engine::Handle<engine::AudioSource>(s);
    };
    sound._mainMenuBG = source("MainMenuMusic", "menu_music", true);
    sound._GamePlayBG = source("GamePlayMusic", "gameplay_music", true);
    sound._shellSound = source("ShellSound", "shell_drop", false);
    sound._airClickSound = source("ButtonClick", "button_click", false);
    return sound;
}

}  // namespace game
