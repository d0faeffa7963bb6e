#pragma once
// Which pairs of colliders overlap (triggers) or touch (solids) from one
// physics step to the next, and the trigger enter/exit and collision enter
// hooks that follow from the changes. Pairs are keyed by the colliders'
// registration ids, so a collider that moves into or out of a rigid body's
// shape keeps its pairs.

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/handle.h"
#include "engine/physics/collider.h"

class btDispatcher;

namespace engine {
class World;
}

namespace engine::detail {

class PhysicsScene;

class ContactTracker {
public:
    // Solids closer than this count as touching, as in common engines' contact offset.
    static constexpr float contact_offset = 0.01f;

    // After a step: reads Bullet's contact manifolds and delivers the hooks.
    void update(World& world, const PhysicsScene& scene, btDispatcher& dispatcher);
    // `leaving` (registered as `id`) leaves physics: its overlaps end at once,
    // with exits for the sides that are still live.
    void forget(Collider& leaving, std::uint32_t id);

private:
    struct Pair {
        Handle<Collider> lo;
        Handle<Collider> hi;
    };
    std::unordered_map<std::uint64_t, Pair> overlapping_;
    std::unordered_set<std::uint64_t> touching_;
};

}  // namespace engine::detail
