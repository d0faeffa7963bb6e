/*
 * Keeps a GPU copy of each mesh drawn, keyed by the mesh's address and guarded by a weak
 * reference, so the cache keeps no mesh alive. `entry` checks and measures a mesh once; `bounds`
 * stops there, while `get` also uploads on first use and lets the mesh drop its arrays. An upload
 * packs the vertices and sorts the triangles into chunks with bounding spheres. `release` frees
 * the GPU side and its share of `gpu_bytes_` but keeps the bounds, so `get` can upload again after
 * `release_gpu`.
 */
#include "render/mesh_cache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "engine/core/log.h"

namespace render {

namespace {

// Compares the owners, not the pointers, which still works once `a` has expired: neither ordered
// before the other means the same owner.
bool same_owner(const std::weak_ptr<const engine::Mesh>& a, const engine::MeshRef& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Meshes with more triangles than this are cut into chunks of about this many.
constexpr std::size_t chunk_triangles = 4096;
// At most 16 * 16 = 256 cells, so a cell number fits the 16 bits used below.
constexpr int max_chunks_per_side = 16;

// Nearest integer by truncation (no call into the maths library).
std::int32_t nearest(float v) {
    // The cast cuts towards zero, so the half takes the value's sign: 2.6 becomes 3.1 and then 3,
    // -2.6 becomes -3.1 and then -3.
    return static_cast<std::int32_t>(v + (v < 0.0f ? -0.5f : 0.5f));
}

std::uint32_t pack_normal(engine::Vec3 n) {
    auto component = [](float v) {
        // Ten bits in two's complement: 1 becomes 511, and -1 becomes -511, masked to 0x201. The
        // clamp keeps a slightly overlong normal from wrapping to the opposite sign.
        return static_cast<std::uint32_t>(nearest(std::min(std::max(v, -1.0f), 1.0f) * 511.0f)) & 0x3FFu;
    };
    return component(n.x) | (component(n.y) << 10) | (component(n.z) << 20);
}

std::uint8_t pack_unit(float v) {
    // Values outside 0...1 saturate instead of wrapping; 0.5 becomes 128.
    return static_cast<std::uint8_t>(nearest(std::min(std::max(v, 0.0f), 1.0f) * 255.0f));
}

std::vector<PackedVertex> pack_vertices(const engine::Mesh& mesh) {
    std::vector<PackedVertex> out(mesh.vertices.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const engine::Vertex& v = mesh.vertices[i];
        PackedVertex& p = out[i];
        p.position[0] = v.position.x;
        p.position[1] = v.position.y;
        p.position[2] = v.position.z;
        p.normal = pack_normal(v.normal);
        p.color[0] = pack_unit(v.color.x);
        p.color[1] = pack_unit(v.color.y);
        p.color[2] = pack_unit(v.color.z);
        p.color[3] = pack_unit(v.color.w);
    }
    return out;
}

// The triangles reordered cell by cell over the ground plan (x, z) of the
// box `lo`...`hi`, keeping their order within a cell, into `out` as `Index`;
// and the cells' runs with their bounding spheres.
template <class Index>
void cut_into_chunks(const engine::Mesh& mesh, engine::Vec3 lo, engine::Vec3 hi, std::vector<Index>& out,
                     std::vector<MeshChunk>& chunks) {
    // Leftover indices that make no whole triangle are dropped: 8 indices give 2 triangles.
    const std::size_t triangles = mesh.indices.size() / 3;
    const std::uint32_t* in = mesh.indices.data();
    out.resize(triangles * 3);
    // Sides double until the average cell is within the limit: 20000 triangles exceed 4096 and 2 *
    // 2 * 4096 = 16384, but not 4 * 4 * 4096, so they get 4 x 4 cells. Past 16 a side the cells
    // just grow fuller.
    int side = 1;
    while (side < max_chunks_per_side && triangles > chunk_triangles * static_cast<std::size_t>(side * side)) side *= 2;
    if (side == 1) {
        std::copy_n(in, out.size(), out.begin());
        chunks.push_back({0, static_cast<GLsizei>(out.size()), (lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f});
        return;
    }
    const auto cells = static_cast<std::size_t>(side * side);
    const float fside = static_cast<float>(side);
    // Cells per unit of x and z, from the centroid (the sum of the corners over three).
    const float per_x = fside / (3.0f * std::max(hi.x - lo.x, 1e-3f));
    // The floor keeps a mesh that is flat along an axis from dividing by zero.
    const float per_z = fside / (3.0f * std::max(hi.z - lo.z, 1e-3f));
    const engine::Vec3 lo3 = lo * 3.0f;
    // A counting sort on the cell of each triangle's centroid; each cell's bounds on the way.
    std::vector<std::uint16_t> cell(triangles);
    std::vector<std::size_t> start(cells + 1, 0);
    // Starts inside out, so the first triangle in a cell sets both bounds.
    std::vector<engine::Vec3> cell_lo(cells, engine::Vec3(std::numeric_limits<float>::max()));
    std::vector<engine::Vec3> cell_hi(cells, engine::Vec3(std::numeric_limits<float>::lowest()));
    for (std::size_t t = 0; t < triangles; ++t) {
        const engine::Vec3& a = mesh.vertices[in[t * 3]].position;
        const engine::Vec3& b = mesh.vertices[in[t * 3 + 1]].position;
        const engine::Vec3& c = mesh.vertices[in[t * 3 + 2]].position;
        const engine::Vec3 sum = a + b + c - lo3;
        // A centroid on the far edge would fall one cell outside: with x from 0 to 10 and 4 cells,
        // corners all at 10 give 30 * 4 / 30 = 4, clamped to 3.
        const int cx = std::clamp(static_cast<int>(sum.x * per_x), 0, side - 1);
        const int cz = std::clamp(static_cast<int>(sum.z * per_z), 0, side - 1);
        const auto k = static_cast<std::uint16_t>(cz * side + cx);
        cell[t] = k;
        // Counted one slot further on, so the running sum below leaves each cell's start in its
        // own slot: counts 3, 0, 2 are stored as 0, 3, 0, 2 and become 0, 3, 3, 5.
        ++start[k + 1u];
        cell_lo[k] = glm::min(cell_lo[k], glm::min(a, glm::min(b, c)));
        cell_hi[k] = glm::max(cell_hi[k], glm::max(a, glm::max(b, c)));
    }
    for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    // Write positions that advance while `start` stays intact for the chunk list below.
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t t = 0; t < triangles; ++t) {
        Index* dst = out.data() + next[cell[t]]++ * 3;
        // Narrowing to 16 bits loses nothing: `upload` picks that type only for few enough
        // vertices, and `entry` has checked each index against their number.
        dst[0] = static_cast<Index>(in[t * 3]);
        dst[1] = static_cast<Index>(in[t * 3 + 1]);
        dst[2] = static_cast<Index>(in[t * 3 + 2]);
    }
    for (std::size_t k = 0; k < cells; ++k) {
        const std::size_t first = start[k], count = start[k + 1] - first;
        // A cell no centroid fell into still has its inside-out bounds and must not become a
        // chunk.
        if (count == 0) continue;
        // Runs are counted in indices, not bytes. The sphere goes around the cell's box, so it
        // also holds triangles that reach beyond the cell's square.
        chunks.push_back({static_cast<GLsizei>(first * 3), static_cast<GLsizei>(count * 3),
                          (cell_lo[k] + cell_hi[k]) * 0.5f, glm::length(cell_hi[k] - cell_lo[k]) * 0.5f});
    }
}

template <class Index>
std::size_t upload_indices(const engine::Mesh& mesh, engine::Vec3 lo, engine::Vec3 hi, std::vector<MeshChunk>& chunks) {
    std::vector<Index> indices;
    cut_into_chunks(mesh, lo, hi, indices, chunks);
    const std::size_t bytes = indices.size() * sizeof(Index);
    // Fills the index buffer that `upload` has bound.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), indices.data(), GL_STATIC_DRAW);
    return bytes;
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [mesh, entry] : entries_) release(entry);
}

MeshCache::Entry* MeshCache::entry(const engine::MeshRef& mesh) {
    if (!mesh) return nullptr;
    auto it = entries_.find(mesh.get());
    if (it != entries_.end()) {
        // A new mesh may have been made at the address of one that died.
        if (same_owner(it->second.source, mesh)) return it->second.broken ? nullptr : &it->second;
        // Released before the erase, while the entry still has the buffer names and byte count.
        release(it->second);
        entries_.erase(it);
    }
    // (A mesh that let go of its arrays after its upload is found above.)
    if (mesh->indices.size() < 3 || mesh->vertices.empty()) return nullptr;
    // Meshes with nothing to draw have returned by now without an entry, so one filled later is
    // picked up then.
    Entry& e = entries_[mesh.get()];
    e.source = mesh;
    // One pass checks the indices and measures the triangles' bounds.
    const auto vertex_count = mesh->vertices.size();
    const std::size_t used = mesh->indices.size() / 3 * 3;
    engine::Vec3 lo(0.0f), hi(0.0f);
    for (std::size_t i = 0; i < mesh->indices.size(); ++i) {
        const std::uint32_t index = mesh->indices[i];
        if (index >= vertex_count) {
            // Such an index would have the chunk cutting and the GPU read past the vertices.
            e.broken = true;
            break;
        }
        // Leftover indices are checked too, but not measured, as they are not drawn.
        if (i >= used) continue;
        const engine::Vec3& p = mesh->vertices[index].position;
        // The first corner seeds the box; starting from the zeros would stretch it to the origin.
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    if (e.broken) {
        // Kept as an entry, so the warning comes once per mesh.
        engine::log::warning("Mesh '" + mesh->name + "' has indices past its " + std::to_string(vertex_count) +
                             " vertices; it is not drawn");
        return nullptr;
    }
    // Kept for `upload`, which lays its grid of chunks over this box.
    e.lo = lo;
    e.hi = hi;
    e.gpu.center = (lo + hi) * 0.5f;
    e.gpu.radius = glm::length(hi - lo) * 0.5f;
    return &e;
}

// Never uploads, so a mesh can be tested against the view without costing GPU memory.
const GpuMesh* MeshCache::bounds(const engine::MeshRef& mesh) {
    Entry* e = entry(mesh);
    return e ? &e->gpu : nullptr;
}

const GpuMesh* MeshCache::get(const engine::MeshRef& mesh) {
    Entry* e = entry(mesh);
    if (!e) return nullptr;
    if (!e->gpu.uploaded()) {
        if (e->lost) return nullptr;
        // Needed for a second upload: the first let the arrays go, and `release_gpu` has since
        // dropped the GPU's copy.
        if (!mesh->restore_arrays()) {
            // Kept as an entry, so the warning comes once per mesh.
            engine::log::warning("Mesh '" + mesh->name +
                                 "' let go of its arrays and cannot make them again; it is not drawn");
            e->lost = true;
            return nullptr;
        }
        upload(*mesh, *e);
        ++uploads_;
        // The GPU holds its copy now; a mesh only drawn need not keep its own.
        mesh->release_arrays();
    }
    return &e->gpu;
}

void MeshCache::prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// The entries stay, with their bounds and their broken or lost marks, so meshes are not measured
// or warned about again.
void MeshCache::release_gpu() {
    for (auto& [mesh, entry] : entries_) release(entry);
}

void MeshCache::release(Entry& e) {
    GpuMesh& gpu = e.gpu;
    gpu_bytes_ -= e.bytes;
    e.bytes = 0;
    // Never uploaded or already released, so a second release changes nothing.
    if (gpu.vertex_array == 0) return;
    delete_vertex_arrays(1, &gpu.vertex_array);
    delete_buffers(1, &gpu.vertex_buffer);
    delete_buffers(1, &gpu.index_buffer);
    // Clearing `gpu` zeroes the names and chunks, but `bounds` must go on answering, so the sphere
    // is carried over.
    const engine::Vec3 center = gpu.center;
    const float radius = gpu.radius;
    gpu = {};
    gpu.center = center;
    gpu.radius = radius;
}

void MeshCache::upload(const engine::Mesh& mesh, Entry& e) {
    GpuMesh& gpu = e.gpu;
    gpu.chunks.clear();
    glGenVertexArrays(1, &gpu.vertex_array);
    glGenBuffers(1, &gpu.vertex_buffer);
    glGenBuffers(1, &gpu.index_buffer);
    // Bound before the rest, because the vertex array records the index buffer and the attribute
    // layout set while it is bound.
    glBindVertexArray(gpu.vertex_array);
    {
        // The scope frees the packed copy before the index lists are built, which keeps the memory
        // peak down.
        const std::vector<PackedVertex> packed = pack_vertices(mesh);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertex_buffer);
        e.bytes = packed.size() * sizeof(PackedVertex);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(e.bytes), packed.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index_buffer);
    // At most 65535 vertices, so the highest index is 65534 and 65535, the 16-bit primitive
    // restart value, does not occur.
    if (mesh.vertices.size() < 65536) {
        gpu.index_type = GL_UNSIGNED_SHORT;
        gpu.index_size = 2;
        e.bytes += upload_indices<std::uint16_t>(mesh, e.lo, e.hi, gpu.chunks);
    } else {
        gpu.index_type = GL_UNSIGNED_INT;
        gpu.index_size = 4;
        e.bytes += upload_indices<std::uint32_t>(mesh, e.lo, e.hi, gpu.chunks);
    }
    gpu_bytes_ += e.bytes;
    constexpr auto stride = static_cast<GLsizei>(sizeof(PackedVertex));
    // NOLINTBEGIN: GL takes offsets as pointers
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, position)));
    glEnableVertexAttribArray(1);
    // Normalised by GL when fetched, which undoes the 511 of `pack_normal`, as the colours below
    // undo the 255 of `pack_unit`.
    glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(PackedVertex, color)));
    // NOLINTEND
    glBindVertexArray(0);
    gpu.index_count = static_cast<GLsizei>(mesh.indices.size() / 3 * 3);
}

}  // namespace render
