#pragma once
// A capsule collider along one local axis. `height` is the whole length, end
// caps included; a height below twice the radius makes a sphere. The radius
// scales with the larger of the two other axes' scale factors.

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 x, 1 y, 2 z

private:
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::capsule;
        s.center = center;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        return s;
    }
};

}  // namespace engine
