#pragma once
// What a ray or shape cast struck: the point on the surface, the surface normal
// there (facing back along the cast), the distance travelled along the cast,
// and the collider with its object.

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"

namespace engine {

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Handle<Collider> collider;
    Handle<Object> object;

    Collider* collider_ptr() const { return collider.get(); }
    Object* object_ptr() const { return object.get(); }
};

}  // namespace engine
