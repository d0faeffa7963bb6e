#pragma once
// A sphere collider. Under a non-uniform scale the radius grows with the
// largest of the three scale factors, so the sphere stays round.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;

private:
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::sphere;
        s.center = center;
        s.radius = radius;
        return s;
    }
};

}  // namespace engine
