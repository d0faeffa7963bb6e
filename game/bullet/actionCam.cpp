#include "game/bullet/actionCam.h"

#include "engine/time/clock.h"

namespace {
// The turn covers this many times the frame's scaled seconds of the way per frame.
constexpr float turn_rate = 10.0f;
// The rig rises while its pitch (Euler x, 0...360) is below this.
constexpr float highest_rising_pitch = 88.0f;
// Units per scaled second the rig rises.
constexpr float rise_speed = 1.0f;
}  // namespace

void actionCam::update() {
    if (!ObjectLookAt) return;
    engine::Transform& t = transform();
    const float dt = clock().delta_time();
    const engine::Quat watching = engine::math::look_rotation(ObjectLookAt->transform().position() - t.position());
    t.set_rotation(engine::math::slerp(t.rotation(), watching, dt * turn_rate));
    if (t.euler_angles().x < highest_rising_pitch) t.translate(engine::Vec3(0.0f, dt * rise_speed, 0.0f));
}
