/*
 * Passes named requests to four audio sources. Each method tests its handle first, so callers need
 * not know which sources a scene has. The update adds keyboard control through those same methods.
 */
#include "game/frontend/SoundManager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/wiring.h"
#include "engine/input/input.h"

void SoundManager::S_PlayMainMenuBG() {
    if (_mainMenuBG) _mainMenuBG->play();
}

void SoundManager::S_StopMainMenuBG() {
    if (_mainMenuBG) _mainMenuBG->stop();
}

void SoundManager::S_PlayGamePlayBG() {
    if (_GamePlayBG) _GamePlayBG->play();
}

void SoundManager::S_StopGamePlayBG() {
    if (_GamePlayBG) _GamePlayBG->stop();
}

void SoundManager::S_PauedIngameMusic() {
    if (_GamePlayBG) _GamePlayBG->pause();
}

void SoundManager::S_UnPauedIngameMusic() {
    if (_GamePlayBG) _GamePlayBG->unpause();
}

void SoundManager::PlayShellSound() {
    if (_shellSound) _shellSound->play();
}

void SoundManager::PlayAirSelectSound() {
    if (_airClickSound) _airClickSound->play();
}

void SoundManager::update() {
    const engine::Input& keys = input();
    // These test keys that are held, so the call repeats on every update until release. With A and
    // S both down, the stop comes after the play.
    if (keys.key(engine::Key::a)) S_PlayMainMenuBG();
    if (keys.key(engine::Key::s)) S_StopMainMenuBG();
    if (keys.key(engine::Key::d)) S_PlayGamePlayBG();
    if (keys.key(engine::Key::f)) S_StopGamePlayBG();
}

void SoundManager::check_wiring(engine::Wiring& wiring) const {
    // Reports the four handles by field name, so the names here must follow any renaming.
    wiring.required("_mainMenuBG", _mainMenuBG);
    wiring.required("_GamePlayBG", _GamePlayBG);
    wiring.required("_shellSound", _shellSound);
    wiring.required("_airClickSound", _airClickSound);
}
