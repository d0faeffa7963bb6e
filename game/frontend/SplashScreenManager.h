#pragma once
// Starts the menu music when the front-end scene starts.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/frontend/SoundManager.h"

class SplashScreenManager : public engine::Component {
    ENGINE_COMPONENT(SplashScreenManager)
public:
    // The scene's sound manager, found when this starts.
    engine::Handle<SoundManager> _soundManager;

private:
    void on_start() override;
};
