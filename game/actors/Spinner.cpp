/*
 * Turns a part a little each frame, at a fixed rate or in proportion to its mover's horizontal
 * speed.
 */
#include "game/actors/Spinner.h"

#include "engine/core/object.h"
#include "engine/time/clock.h"

void Spinner::on_enable() {
    // Without this the first update would count the distance from a stale position as travel.
    if (mover) last_ = mover->transform().position();
}

void Spinner::update() {
    const float dt = clock().delta_time();
    if (dt <= 0.0f) return;
    float rate = rpm;
    if (mover) {
        const engine::Vec3 now = mover->transform().position();
        const engine::Vec3 moved = now - last_;
        last_ = now;
        const float speed = engine::math::magnitude(engine::Vec3(moved.x, 0.0f, moved.z)) / dt;
        rate = reference_speed > 0.0f ? rpm * speed / reference_speed : 0.0f;
    }
    if (rate == 0.0f) return;
    // One revolution per minute is 6 degrees per second, so 60 rpm over 0.02 s turns 7.2 degrees.
    const float degrees = rate * 6.0f * dt;
    transform().set_local_rotation(transform().local_rotation() * engine::math::angle_axis(degrees, axis));
}
