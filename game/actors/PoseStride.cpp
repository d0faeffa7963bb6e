/*
 * Looks up the controller's current state among the strides each frame and moves the body by that
 * pace times the frame's time, so the ground covered per second does not depend on the frame rate.
 */
#include "game/actors/PoseStride.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/wiring.h"
#include "engine/core/world.h"

float PoseStride::CurrentPace() const {
    if (!animator || !animator->enabled()) return 0.0f;
    const std::string& showing = animator->current_state();
    // The first entry with the state's name wins: a stride of 1.5 at playback speed 2 gives 3.
    for (const Stride& stride : strides)
        if (stride.state == showing) return stride.speed * animator->speed;
    return 0.0f;
}

void PoseStride::update() {
    const float pace = CurrentPace();
    if (pace != 0.0f) transform().translate(engine::math::forward * (pace * clock().delta_time()), engine::Space::self);
}

void PoseStride::check_wiring(engine::Wiring& wiring) const {
    wiring.required("animator", animator);
    wiring.not_empty("strides", strides);
}
