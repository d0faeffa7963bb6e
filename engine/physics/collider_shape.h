#pragma once
// The geometry a collider describes, in its object's local space before the
// object's scale. The physics system builds its backend shape from this and
// rebuilds it when the description or the object's world scale changes.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct ColliderShape {
    enum class Kind { box, sphere, capsule, mesh, terrain };

    Kind kind = Kind::box;
    Vec3 center{0.0f};
    Vec3 box_size{1.0f};
    float radius = 0.5f;
    // Capsule: the whole length, end caps included.
    float height = 2.0f;
    // Capsule axis: 0 x, 1 y, 2 z.
    int direction = 1;
    // Mesh and terrain data, read while the shape is being built.
    const std::vector<Vec3>* vertices = nullptr;
    const std::vector<std::uint32_t>* indices = nullptr;
    const std::vector<float>* heights = nullptr;
    int columns = 0;
    int rows = 0;
    float cell_size = 1.0f;

    // Mesh and terrain contents are compared by size only: rebuilding a large
    // mesh to find a change would cost more than the step it guards.
    bool same_as(const ColliderShape& other) const;
};

}  // namespace engine
