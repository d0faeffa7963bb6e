#pragma once
// Triangle meshes as the content code builds them and the renderer uploads
// them: positions, normals, vertex colours and texture coordinates, indexed.

#include <cstdint>
#include <functional>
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
    // For such a mesh, how to make the arrays again: the content function that
    // made it, called with the same seed and numbers, which gives the same
    // mesh. A GPU that lost its context (a phone sent to the background) needs
    // them once more. Empty: the arrays cannot come back.
    std::function<Mesh()> remake;

    std::size_t triangle_count() const { return indices.size() / 3; }
    // Recomputes the bounding box from the vertices.
    void update_bounds();
    // Smooth normals from the triangles (area weighted).
    void compute_normals();
    // Frees the vertices and indices of a mesh that is not readable; does
    // nothing to a readable one.
    void release_arrays() const;
    // Whether the mesh has its arrays, made again through remake when it let
    // go of them. The arrays stay until the next release_arrays().
    bool restore_arrays() const;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace engine
