#include "engine/time/clock.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace engine {

void Clock::set_time_scale(float scale) {
    if (!(scale >= 0.0f && scale <= 100.0f)) {
        log::warning("Time scale " + std::to_string(scale) + " is outside 0...100; clamped");
        scale = std::isnan(scale) ? 1.0f : std::clamp(scale, 0.0f, 100.0f);
    }
    time_scale_ = scale;
}

void Clock::set_fixed_delta_time(float seconds) {
    const float before = fixed_delta_time_;
    fixed_delta_time_ = std::isnan(seconds) ? default_fixed_delta_time
                                            : std::max(seconds, minimum_fixed_delta_time);
    // The share of a step already gathered stays the same share of the new
    // step: slow motion that shortens the step must not pay off the old
    // leftover in a burst of short steps in one frame.
    accumulator_ *= static_cast<double>(fixed_delta_time_) / static_cast<double>(before);
}

void Clock::begin_frame(float real_dt) {
    real_dt = std::max(real_dt, 0.0f);
    ++frame_count_;
    real_delta_time_ = real_dt;
    real_time_ += real_dt;
    delta_time_ = std::min(real_dt, maximum_delta_time) * time_scale_;
    time_ += delta_time_;
    accumulator_ += delta_time_;
}

bool Clock::begin_fixed_step() {
    // A step is due when the accumulator holds one, give or take rounding, so
    // that scaling the step with the time scale keeps the steps per second.
    const double step = fixed_delta_time_;
    if (accumulator_ + step * 1e-4 < step) return false;
    accumulator_ = std::max(0.0, accumulator_ - step);
    fixed_time_ += step;
    in_fixed_step_ = true;
    return true;
}

}  // namespace engine
