#pragma once
// Where a bullet will strike: its path walked ahead of it, falling under
// gravity and pushed by the wind exactly as it will fly, in short straight
// stretches. The rifle asks this before it fires, so a shot is only ever
// announced as a kill when the bullet's real path meets the body.

#include <functional>
#include <optional>

#include "engine/math/math.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class PhysicsSystem;
}

namespace game {

struct BulletLaunch {
    engine::Vec3 origin{0.0f};
    // Direction times muzzle speed, units per second.
    engine::Vec3 velocity{0.0f, 0.0f, 1.0f};
    engine::Vec3 gravity{0.0f};
    engine::Vec3 wind{0.0f};
};

// Whether the bullet stops at a collider it meets; it flies through the others
// (the shooter's own body, say).
using StopsBullet = std::function<bool(const engine::RaycastHit&)>;

// The first collider the path meets within `max_distance` units of flight
// (on `layers`, trigger volumes never), or nothing. Each stretch is at most
// `stretch` units long.
std::optional<engine::RaycastHit> first_hit_on_path(engine::PhysicsSystem& physics, const BulletLaunch& launch,
                                                    float max_distance, int layers, const StopsBullet& stops = {},
                                                    float stretch = 10.0f);

}  // namespace game
