#pragma once
// Owns the two music tracks (menu and gameplay) and two one-shot interface
// sounds of a scene. Other components find it by type and call it by name;
// a source the scene leaves unassigned is skipped.

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

class SoundManager final : public engine::Component {
    ENGINE_COMPONENT(SoundManager)
public:
    engine::Handle<engine::AudioSource> _mainMenuBG;
    engine::Handle<engine::AudioSource> _GamePlayBG;
    engine::Handle<engine::AudioSource> _shellSound;
    engine::Handle<engine::AudioSource> _airClickSound;

    // Play starts a track from its beginning; stop ends it.
    void S_PlayMainMenuBG();
    void S_StopMainMenuBG();
    void S_PlayGamePlayBG();
    void S_StopGamePlayBG();
    // While the shot view is up: the gameplay track holds its place and resumes from it.
    void S_PauedIngameMusic();
    void S_UnPauedIngameMusic();
    void PlayShellSound();
    void PlayAirSelectSound();

private:
    void check_wiring(engine::Wiring& wiring) const override;
    // Desktop testing: while held, A plays and S stops the menu music, D plays and F stops the gameplay music.
    void update() override;
};
