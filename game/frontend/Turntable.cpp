/*
 * Multiplies a small yaw into the local rotation each update: 30 degrees per second over 0.02 s
 * adds 0.6.
 */
#include "game/frontend/Turntable.h"

#include "engine/core/transform.h"
#include "engine/time/clock.h"

void Turntable::update() {
    const float step = degreesPerSecond * clock().real_delta_time();
    transform().set_local_rotation(transform().local_rotation() * engine::math::euler(0.0f, step, 0.0f));
}
