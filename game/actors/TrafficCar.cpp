/*
 * Drives a car around a closed loop of points by a single number, the distance travelled along it.
 * At start that number is set from the car's placement; each frame it grows with speed, and
 * position_at turns it into a point for the place and two more for the facing.
 */
#include "game/actors/TrafficCar.h"

#include <cmath>

#include "engine/core/wiring.h"
#include "engine/time/clock.h"

namespace {
// How far ahead along the loop the car looks to steer: its corners round off over about this much.
constexpr float look_ahead = 3.0f;
}  // namespace

float TrafficCar::length() const {
    float total = 0.0f;
    // The modulo adds the leg from the last point back to the first.
    for (std::size_t i = 0; i < loop.size(); ++i) total += engine::math::distance(loop[i], loop[(i + 1) % loop.size()]);
    return total;
}

engine::Vec3 TrafficCar::position_at(float along) const {
    const float total = length();
    if (loop.empty() || total <= 0.0f) return transform().position();
    // fmod keeps the sign, so on a loop of 100 a distance of -3 stays -3 and becomes 97 below.
    // Looking behind the car near the loop's start asks for such values.
    along = std::fmod(along, total);
    if (along < 0.0f) along += total;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const engine::Vec3 a = loop[i];
        const engine::Vec3 b = loop[(i + 1) % loop.size()];
        const float leg = engine::math::distance(a, b);
        // With legs of 10 and 20, a distance of 15 leaves 5 after the first leg, a quarter of the
        // way along the second. Doubled points make a zero leg, which must not be divided by.
        if (along <= leg) return leg > 0.0f ? a + (b - a) * (along / leg) : a;
        along -= leg;
    }
    // Reached when rounding leaves a remainder past the last leg, where the loop closes.
    return loop.front();
}

void TrafficCar::on_start() {
    // It drives on from where it was placed on the loop.
    float best = 0.0f;
    float nearest = 1e30f;
    const float total = length();
    // Samples the loop every half unit; of equally near places the first is kept.
    for (float s = 0.0f; s < total; s += 0.5f) {
        const float d = engine::math::distance(position_at(s), transform().position());
        if (d < nearest) {
            nearest = d;
            best = s;
        }
    }
    distance = best;
}

void TrafficCar::update() {
    if (loop.size() < 2) return;
    distance += speed * clock().delta_time();
    const engine::Vec3 here = position_at(distance);
    const engine::Vec3 ahead = position_at(distance + look_ahead) - position_at(distance - look_ahead);
    transform().set_position(here);
    // A chord with almost no horizontal length gives no heading, so the car keeps its last one.
    if (engine::math::magnitude(engine::Vec3(ahead.x, 0.0f, ahead.z)) > 1e-3f)
        transform().set_rotation(engine::math::look_rotation(engine::Vec3(ahead.x, 0.0f, ahead.z)));
}

void TrafficCar::check_wiring(engine::Wiring& wiring) const {
    if (loop.size() < 2) wiring.gap("loop", "needs at least two points");
}
