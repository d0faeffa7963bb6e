#pragma once
// A static triangle mesh: `indices` holds three vertex indices per triangle.
// A triangle's front face is the side from which its vertices run clockwise
// (the engine is left-handed); rays and casts meet front faces only, so a ray
// that starts inside a closed mesh leaves it without a hit.
//
// A mesh never becomes part of a rigid body's shape: under a rigid body it
// follows its object as static geometry. The vertex and index data are read
// when the collider is enabled (and when the counts or the world scale change);
// to change them in place, disable and enable the collider.

#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;

private:
    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::mesh;
        s.center = center;
        s.vertices = &vertices;
        s.indices = &indices;
        return s;
    }
};

}  // namespace engine
