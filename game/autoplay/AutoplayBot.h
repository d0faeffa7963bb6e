#pragma once
// Plays a mission through the headless runner the way a player's fingers
// would: it waits for the briefing and presses OK, drags the look pad until
// the view's centre rests on the nearest target's body, and presses fire.
// Tests and the headless play mode use it.

#include <functional>

#include "engine/core/object.h"
#include "engine/runner/ui_driver.h"

namespace game {

class AutoplayBot {
public:
    explicit AutoplayBot(engine::UiDriver& ui) : ui_(ui) {}

    // Waits for the briefing's OK button and presses it.
    bool close_briefing(int max_frames = 1200);
    // The body zone of the nearest living target (tag Enemy), or nullptr.
    engine::Object* nearest_target_zone() const;
    // Drags the look pad until the centre of the view rests on `zone`.
    bool aim_at(const engine::Object& zone, int max_frames = 900);
    // Presses fire; false if the fire button is not there to press.
    bool fire();
    // Aims at the nearest target and fires once.
    bool shoot_nearest_target();
    // Plays until the mission ends (completion or failure panel) or `max_frames` ran.
    bool play_mission(int max_frames = 60 * 120);

    // Whether the view's centre ray now strikes `zone`.
    bool on_target(const engine::Object& zone) const;

private:
    void lift();

    engine::UiDriver& ui_;
    bool finger_down_ = false;
    engine::Vec2 finger_{0.0f};
};

}  // namespace game
