/*
 * Walks the bullet's curved path as a chain of straight ray casts, each starting where the last
 * one ended, and returns the first hit that counts. Position and velocity advance together under a
 * constant pull of gravity plus wind, until something is hit or the summed length reaches the
 * limit.
 */
#include "game/bullet/bullet_path.h"

#include <algorithm>

#include "engine/physics/physics_system.h"

namespace game {

std::optional<engine::RaycastHit> first_hit_on_path(engine::PhysicsSystem& physics, const BulletLaunch& launch,
                                                    float max_distance, int layers, const StopsBullet& stops,
                                                    float stretch) {
    const float speed = engine::math::magnitude(launch.velocity);
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    if (!(speed > 0.0f) || !(stretch > 0.0f)) return std::nullopt;
    engine::Vec3 p = launch.origin;
    engine::Vec3 v = launch.velocity;
    const engine::Vec3 pull = launch.gravity + launch.wind;
    for (float flown = 0.0f; flown < max_distance;) {
        // The time this stretch takes at the bullet's present speed.
        const float dt = stretch / std::max(engine::math::magnitude(v), 1e-3f);
        // At speed 500 a stretch of 10 takes 0.02 s, and a downward pull of 10 then lowers the
        // point by 0.002.
        const engine::Vec3 next = p + v * dt + 0.5f * pull * dt * dt;
        const engine::Vec3 step = next - p;
        const float length = engine::math::magnitude(step);
        // Trigger volumes (waypoints, reach zones) do not stop a bullet.
        if (!stops) {
            if (auto hit = physics.raycast(p, step / length, length, layers, false)) return hit;
        } else {
            // The nearest accepted hit is picked by distance, so the order of the returned hits
            // does not matter.
            std::optional<engine::RaycastHit> nearest;
            for (const engine::RaycastHit& hit : physics.raycast_all(p, step / length, length, layers, false))
                if ((!nearest || hit.distance < nearest->distance) && stops(hit)) nearest = hit;
            if (nearest) return nearest;
        }
        flown += length;
        v += pull * dt;
        p = next;
    }
    return std::nullopt;
}

}  // namespace game
