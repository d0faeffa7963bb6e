#pragma once
// Plays a mission through the headless runner the way a player's fingers
// would: it waits for the briefing and presses OK, raises the scope to its
// highest zoom, drags the look pad until the cross hairs lead the target by
// the bullet's flight (its drop, the wind and the animal's own motion), and
// presses fire, never with a wrong animal on the bullet's path, holding its
// breath for the last of the way in: one thumb on the look pad, one on
// BREATH and one on FIRE at once. On levels
// where a body shot cannot kill it takes the head. Tests and the headless
// play mode use it.

#include <cstdint>

#include "engine/core/object.h"
#include "engine/runner/ui_driver.h"

class Gun;

namespace game {

class AutoplayBot {
public:
    explicit AutoplayBot(engine::UiDriver& ui) : ui_(ui) {}

    // Waits for the briefing's OK button and presses it.
    bool close_briefing(int max_frames = 1200);
    // The zone to shoot of the living target (tag Enemy) nearest the cross
    // hairs: its body, or its head when a body hit would not kill with the
    // bullets left.
    engine::Object* nearest_target_zone() const;
    // Drags the look pad until the centre of the view leads `zone` by the
    // bullet's flight and is held there.
    bool aim_at(const engine::Object& zone, int max_frames = 900);
    // Presses fire; false if the fire button is not there to press.
    bool fire();
    // Aims at the nearest target and fires once.
    bool shoot_nearest_target();
    // Plays until the mission ends (completion or failure panel) or `max_frames` ran.
    bool play_mission(int max_frames = 60 * 150);

    // Whether the view's centre ray now strikes `zone`.
    bool on_target(const engine::Object& zone) const;

private:
    void lift();
    void hold_breath(bool hold);
    // Raises the scope to its highest zoom, or lowers it.
    void set_scope(bool up);
    Gun* rifle() const;

    engine::UiDriver& ui_;
    bool finger_down_ = false;
    bool breath_held_ = false;
    engine::Vec2 finger_{0.0f};
};

}  // namespace game
