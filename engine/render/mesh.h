#pragma once
// Triangle meshes as the content code builds them and the renderer uploads
// them: positions, normals, vertex colours and texture coordinates, indexed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec4 color{1.0f};
    Vec2 uv{0.0f};
};

struct Mesh {
    std::string name;
    // Mutable only so that a mesh that is not readable can let go of them.
    mutable std::vector<Vertex> vertices;
    mutable std::vector<std::uint32_t> indices;  // three per triangle
    Vec3 bounds_min{0.0f};
    Vec3 bounds_max{0.0f};
    // Off for a mesh that is only ever drawn (the valley's ground, the
    // animals' parts): once the renderer has it on the GPU it calls
    // release_arrays(), and the vertices and indices are gone from memory;
    // name and bounds stay. Nothing may read the arrays of such a mesh after
    // it was first drawn.
    bool readable = true;

    std::size_t triangle_count() const { return indices.size() / 3; }
    // Recomputes the bounding box from the vertices.
    void update_bounds();
    // Smooth normals from the triangles (area weighted).
    void compute_normals();
    // Frees the vertices and indices of a mesh that is not readable; does
    // nothing to a readable one.
    void release_arrays() const;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace engine
