#include "render/mesh_cache.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/log.h"

namespace render {

namespace {
bool same_owner(const std::weak_ptr<const engine::Mesh>& a, const engine::MeshRef& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

MeshCache::~MeshCache() {
    for (auto& [mesh, entry] : entries_) release(entry.gpu);
}

const GpuMesh* MeshCache::get(const engine::MeshRef& mesh) {
    if (!mesh || mesh->indices.size() < 3 || mesh->vertices.empty()) return nullptr;
    auto it = entries_.find(mesh.get());
    if (it != entries_.end()) {
        // A new mesh may have been made at the address of one that died.
        if (same_owner(it->second.source, mesh)) return it->second.gpu.index_count > 0 ? &it->second.gpu : nullptr;
        release(it->second.gpu);
        entries_.erase(it);
    }
    Entry& entry = entries_[mesh.get()];
    entry.source = mesh;
    const auto vertex_count = mesh->vertices.size();
    if (std::any_of(mesh->indices.begin(), mesh->indices.end(), [&](std::uint32_t i) { return i >= vertex_count; })) {
        // Kept as an empty entry, so the warning comes once per mesh.
        engine::log::warning("Mesh '" + mesh->name + "' has indices past its " + std::to_string(vertex_count) +
                             " vertices; it is not drawn");
        return nullptr;
    }
    entry.gpu = upload(*mesh);
    ++uploads_;
    return &entry.gpu;
}

void MeshCache::prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            release(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::release(GpuMesh& gpu) {
    if (gpu.vertex_array == 0) return;
    glDeleteVertexArrays(1, &gpu.vertex_array);
    glDeleteBuffers(1, &gpu.vertex_buffer);
    glDeleteBuffers(1, &gpu.index_buffer);
    gpu = {};
}

namespace {

// Meshes with more triangles than this are cut into chunks of about this many.
constexpr std::size_t chunk_triangles = 4096;
constexpr int max_chunks_per_side = 16;

struct Sphere {
    engine::Vec3 center;
    float radius;
};

Sphere bounding_sphere(const engine::Mesh& mesh, const std::uint32_t* indices, std::size_t count) {
    engine::Vec3 lo(mesh.vertices[indices[0]].position);
    engine::Vec3 hi = lo;
    for (std::size_t i = 0; i < count; ++i) {
        lo = glm::min(lo, mesh.vertices[indices[i]].position);
        hi = glm::max(hi, mesh.vertices[indices[i]].position);
    }
    return {(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f};
}

// The triangles reordered cell by cell over the mesh's ground plan (x, z), and the cells' runs.
std::vector<std::uint32_t> cut_into_chunks(const engine::Mesh& mesh, std::vector<MeshChunk>& chunks) {
    const std::size_t triangles = mesh.indices.size() / 3;
    std::vector<std::uint32_t> order(mesh.indices.begin(),
                                     mesh.indices.begin() + static_cast<std::ptrdiff_t>(triangles * 3));
    int side = 1;
    while (side < max_chunks_per_side && triangles > chunk_triangles * static_cast<std::size_t>(side * side)) side *= 2;
    if (side > 1) {
        engine::Vec3 lo = mesh.vertices.front().position, hi = lo;
        for (const auto& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        const engine::Vec2 extent = glm::max(engine::Vec2(hi.x - lo.x, hi.z - lo.z), engine::Vec2(1e-3f));
        auto cell_of = [&](std::size_t t) {
            engine::Vec3 c(0.0f);
            for (int k = 0; k < 3; ++k) c += mesh.vertices[order[t * 3 + static_cast<std::size_t>(k)]].position;
            c /= 3.0f;
            const int cx =
                std::clamp(static_cast<int>((c.x - lo.x) / extent.x * static_cast<float>(side)), 0, side - 1);
            const int cz =
                std::clamp(static_cast<int>((c.z - lo.z) / extent.y * static_cast<float>(side)), 0, side - 1);
            return cz * side + cx;
        };
        std::vector<std::pair<int, std::size_t>> keyed(triangles);
        for (std::size_t t = 0; t < triangles; ++t) keyed[t] = {cell_of(t), t};
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::uint32_t> sorted(order.size());
        for (std::size_t i = 0; i < triangles; ++i)
            std::copy_n(order.begin() + static_cast<std::ptrdiff_t>(keyed[i].second * 3), 3,
                        sorted.begin() + static_cast<std::ptrdiff_t>(i * 3));
        order = std::move(sorted);
        std::size_t start = 0;
        for (std::size_t i = 1; i <= triangles; ++i) {
            if (i < triangles && keyed[i].first == keyed[start].first) continue;
            const Sphere s = bounding_sphere(mesh, order.data() + start * 3, (i - start) * 3);
            chunks.push_back(
                {static_cast<GLsizei>(start * 3), static_cast<GLsizei>((i - start) * 3), s.center, s.radius});
            start = i;
        }
    } else {
        const Sphere s = bounding_sphere(mesh, order.data(), order.size());
        chunks.push_back({0, static_cast<GLsizei>(order.size()), s.center, s.radius});
    }
    return order;
}

}  // namespace

GpuMesh MeshCache::upload(const engine::Mesh& mesh) {
    GpuMesh gpu;
    const std::vector<std::uint32_t> indices = cut_into_chunks(mesh, gpu.chunks);
    glGenVertexArrays(1, &gpu.vertex_array);
    glGenBuffers(1, &gpu.vertex_buffer);
    glGenBuffers(1, &gpu.index_buffer);
    glBindVertexArray(gpu.vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(engine::Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(engine::Vertex));
    auto attribute = [&](GLuint index, GLint components, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));  // NOLINT: GL takes offsets as pointers
    };
    attribute(0, 3, offsetof(engine::Vertex, position));
    attribute(1, 3, offsetof(engine::Vertex, normal));
    attribute(2, 4, offsetof(engine::Vertex, color));
    glBindVertexArray(0);
    gpu.index_count = static_cast<GLsizei>(indices.size());
    const Sphere whole = bounding_sphere(mesh, indices.data(), indices.size());
    gpu.center = whole.center;
    gpu.radius = whole.radius;
    return gpu;
}

}  // namespace render
