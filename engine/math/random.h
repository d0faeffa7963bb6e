#pragma once
// The game's one seedable random source, so that a test or a replay gets the
// same draws on every run.

#include <cstdint>
#include <random>

#include "engine/math/math.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t value) { engine_.seed(value); }

    // Whole number in [min, max_exclusive); min itself when the range is empty.
    int range(int min, int max_exclusive);
    // Float in [min, max], both ends included.
    float range(float min, float max);
    // Float in [0, 1].
    float value();
    Vec3 inside_unit_sphere();
    Vec3 on_unit_sphere();
    Vec2 inside_unit_circle();
    // A rotation drawn uniformly over all orientations.
    Quat rotation();

private:
    std::mt19937 engine_;
};

}  // namespace engine
