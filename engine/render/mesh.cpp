/*
 * Computes a mesh's bounds and normals from its arrays, and frees or remakes those arrays.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace engine {

void Mesh::update_bounds() {
    if (vertices.empty()) {
        bounds_min = bounds_max = Vec3(0.0f);
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    bounds_min = bounds_max = vertices.front().position;
    for (const auto& v : vertices) {
        bounds_min = glm::min(bounds_min, v.position);
        bounds_max = glm::max(bounds_max, v.position);
    }
}

void Mesh::compute_normals() {
    for (auto& v : vertices) v.normal = Vec3(0.0f);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex& a = vertices[indices[i]];
        Vertex& b = vertices[indices[i + 1]];
        Vertex& c = vertices[indices[i + 2]];
        // Left-handed with clockwise front faces seen from outside.
        const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product stays unnormalised: its length is twice the triangle's area, which
        // gives larger triangles more weight.
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (auto& v : vertices) v.normal = math::normalized(v.normal);
}

void Mesh::release_arrays() const {
    if (readable) return;
    // Swapping with an empty vector gives up the storage; clear() would keep the capacity.
    std::vector<Vertex>().swap(vertices);
    std::vector<std::uint32_t>().swap(indices);
}

bool Mesh::restore_arrays() const {
    if (!vertices.empty() && !indices.empty()) return true;
    if (readable || !remake) return false;
    Mesh again = remake();
    // Only the arrays are taken over; name and bounds stay.
    vertices = std::move(again.vertices);
    indices = std::move(again.indices);
    return !vertices.empty() && !indices.empty();
}

}  // namespace engine
