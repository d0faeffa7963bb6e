/*
 * Looks up the sound manager once; without one, no music starts.
 */
#include "game/frontend/SplashScreenManager.h"

#include "engine/core/world.h"

void SplashScreenManager::on_start() {
    _soundManager = world().find_first<SoundManager>();
    if (_soundManager) _soundManager->S_PlayMainMenuBG();
}
