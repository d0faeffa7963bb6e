#pragma once
// Builds the Bullet shape for a collider's description at a given world scale,
// together with the geometry the shape points into.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/physics/collider_shape.h"

namespace engine::detail {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    // From the collider's frame (its object's pose moved by the scaled center)
    // to the shape's own frame: Bullet centres height fields on their bounds.
    btTransform offset = btTransform::getIdentity();
    // Only primitives can be part of a rigid body's compound shape.
    bool primitive = false;

    // Geometry Bullet reads in place.
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::vector<float> heights;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
};

// Empty `shape` (with an error line naming `owner`) when the description cannot
// make a shape, such as a mesh without triangles.
BuiltShape build_shape(const ColliderShape& description, Vec3 scale, const std::string& owner);

// The capsule of `radius` and full `height` along `direction` (0 x, 1 y, 2 z).
std::unique_ptr<btConvexShape> make_capsule(float radius, float height, int direction);

}  // namespace engine::detail
