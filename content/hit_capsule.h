#pragma once
// A hit zone's shape on a body: a capsule in a bone's local space, in the
// terms of engine::CapsuleCollider. Put a CapsuleCollider with these numbers
// on `bone` (or on a child of it at its origin) and it follows the bone
// through every clip and pose.

#include "engine/math/math.h"

namespace engine {
class Object;
}

namespace content {

struct HitCapsule {
    engine::Object* bone = nullptr;
    engine::Vec3 center{0.0f};
    float radius = 0.0f;
    // The whole length, end caps included.
    float height = 0.0f;
    // 0 x, 1 y, 2 z.
    int direction = 2;
};

}  // namespace content
