#pragma once
// How far through its cycle an animation is, for the pose callbacks: a
// looping animation's normalised time grows past 1 with every lap, while a
// pose is written for one lap from 0 to 1.

#include <cmath>

namespace engine {

inline float cycle_phase(float normalized_time, bool loops) {
    if (!loops) return normalized_time < 1.0f ? normalized_time : 1.0f;
    return normalized_time - std::floor(normalized_time);
}

}  // namespace engine
