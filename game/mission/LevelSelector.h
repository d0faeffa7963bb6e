#pragma once
// Activates the one level to play when the level scene loads, and ends the
// briefing view when the player closes the briefing.

#include <functional>
#include <vector>

#include "engine/core/component.h"

class LevelSelector : public engine::Component {
    ENGINE_COMPONENT(LevelSelector)
public:
    // Element i is level i + 1.
    std::vector<engine::Handle<engine::Object>> Levels;
    // Element i, when set, builds level i + 1's animals; it runs once, just
    // before that level is switched on to be played.
    std::vector<std::function<void()>> LevelAnimals;
    // Active during the briefing.
    std::vector<engine::Handle<engine::Object>> briefCamera;
    bool ifDebugging = false;
    int customLevel = 1;
    std::vector<engine::Handle<engine::Object>> EnableObjectAfterBrief;

    void closeTutorial();
    // The level number this scene plays, kept inside the level list.
    int LevelToPlay() const;

private:
    void check_wiring(engine::Wiring& wiring) const override;
    void on_enable() override;
};
