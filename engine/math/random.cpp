/*
 * Shapes draws from one seeded generator into numbers, points and rotations; every draw advances
 * engine_, so the order of calls decides the values.
 */
#include "engine/math/random.h"

#include <cmath>

namespace engine {

int Random::range(int min, int max_exclusive) {
    // uniform_int_distribution needs its lower bound not above its upper one.
    if (max_exclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, max_exclusive - 1)(engine_);
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    // Draw on a fine integer grid so that both ends can come up.
    constexpr std::uint32_t steps = 1u << 24;
    // A float holds whole numbers exactly up to 1 << 24, so k == steps gives exactly 1.
    const auto k = std::uniform_int_distribution<std::uint32_t>(0, steps)(engine_);
    return min + (max - min) * (static_cast<float>(k) / static_cast<float>(steps));
}

float Random::value() { return range(0.0f, 1.0f); }

Vec3 Random::on_unit_sphere() {
    // Three independent normal draws favour no direction; a vector too short to normalise is drawn
    // again.
    std::normal_distribution<float> n(0.0f, 1.0f);
    for (;;) {
        const Vec3 v(n(engine_), n(engine_), n(engine_));
        const float len = glm::length(v);
        if (len > 1e-6f) return v / len;
    }
}

// Volume grows with the cube of the radius: a draw of 0.125 gives radius 0.5.
Vec3 Random::inside_unit_sphere() { return on_unit_sphere() * std::cbrt(value()); }

Vec2 Random::inside_unit_circle() {
    const float a = range(0.0f, 2.0f * math::pi);
    // Area grows with the square of the radius, so without the root points would crowd the centre.
    const float r = std::sqrt(value());
    return {r * std::cos(a), r * std::sin(a)};
}

Quat Random::rotation() {
    // Shoemake's method: uniform over the unit quaternions.
    const float u1 = value();
    const float u2 = range(0.0f, 2.0f * math::pi);
    const float u3 = range(0.0f, 2.0f * math::pi);
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return glm::normalize(Quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace engine
