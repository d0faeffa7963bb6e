#pragma once
// A box collider: `size` is the full edge length along each local axis.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    Vec3 size{1.0f, 1.0f, 1.0f};

private:
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::box;
        s.center = center;
        s.box_size = size;
        return s;
    }
};

}  // namespace engine
