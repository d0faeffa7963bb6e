#pragma once
// A physical contact as one side sees it: the other side's collider and object,
// how fast the other side moved relative to this one as they met, and the
// contact points of that pair of colliders.

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"

namespace engine {

struct ContactPoint {
    Vec3 point{0.0f};
    // Points from the other side toward this one.
    Vec3 normal{0.0f};
    // Negative while the two shapes interpenetrate.
    float separation = 0.0f;
};

struct Collision {
    Handle<Collider> collider;
    Handle<Object> object;
    // The other side's velocity minus this side's, just before the step in which they met.
    Vec3 relative_velocity{0.0f};
    std::vector<ContactPoint> contacts;

    Collider* collider_ptr() const { return collider.get(); }
    Object* object_ptr() const { return object.get(); }
};

}  // namespace engine
