/*
 * Aims its object at a point rebuilt on each update from the target's current position.
 */
#include "game/rifle/LookTargetSeperateAxis.h"

void LookTargetSeperateAxis::update() {
    // With no axis chosen the point would be the world origin, so the rotation is left alone.
    if (!Look_X && !Look_Y && !Look_Z) return;
    const engine::Vec3 target = Target->transform().position();
    const engine::Vec3 point{Look_X ? target.x : 0.0f, Look_Y ? target.y : 0.0f, Look_Z ? target.z : 0.0f};
    transform().look_at(point, engine::math::up);
}
