#pragma once
// The GPU copies of the scene's meshes: each engine::Mesh is uploaded once, the
// first time something draws it (once more after a lost context), and kept by
// its address for as long as the mesh lives; copies of meshes that are gone
// are freed by prune(). A mesh's
// bounding sphere can be had without uploading it (a renderer measures its
// full-detail mesh to choose a coarser one that is drawn instead).
//
// On the GPU a vertex takes 20 bytes (48 in an engine::Mesh): the position as
// three floats, the normal packed into 2_10_10_10 signed normalised and the
// colour into four bytes; the texture coordinates stay behind (the lit mesh
// shader has no textures). Meshes of fewer than 65536 vertices get 16-bit
// indices.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh.h"
#include "render/gl.h"

namespace render {

// A run of a mesh's triangles that lie close together, with its bounding
// sphere in the mesh's own space: big meshes (a valley's ground, its trees
// merged into one) are cut into a grid of these so that what is out of view
// is not drawn.
struct MeshChunk {
    GLsizei first_index = 0;
    GLsizei index_count = 0;
    engine::Vec3 center{0.0f};
    float radius = 0.0f;
};

// Layout of one vertex in a GpuMesh's vertex buffer.
struct PackedVertex {
    float position[3];
    std::uint32_t normal;   // GL_INT_2_10_10_10_REV, normalised
    std::uint8_t color[4];  // GL_UNSIGNED_BYTE x4, normalised
};
static_assert(sizeof(PackedVertex) == 20);

struct GpuMesh {
    GLuint vertex_array = 0;
    GLuint vertex_buffer = 0;
    GLuint index_buffer = 0;
    GLsizei index_count = 0;
    // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT, and its size in bytes.
    GLenum index_type = GL_UNSIGNED_INT;
    GLsizei index_size = 4;
    // Bounding sphere of the whole mesh in its own space.
    engine::Vec3 center{0.0f};
    float radius = 0.0f;
    // One chunk covering everything for a small mesh.
    std::vector<MeshChunk> chunks;

    bool uploaded() const { return vertex_array != 0; }
};

class MeshCache {
public:
    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    ~MeshCache();

    // The GPU copy of `mesh`, uploading it on first use; nullptr for a mesh without triangles.
    const GpuMesh* get(const engine::MeshRef& mesh);
    // The entry of `mesh` with at least its bounding sphere (center, radius)
    // set, without uploading it; nullptr for a mesh without triangles.
    const GpuMesh* bounds(const engine::MeshRef& mesh);
    // Frees the copies of meshes that no longer exist.
    void prune();
    // Lets go of every GPU copy (the context goes) and keeps what was measured;
    // each mesh is uploaded again the next time it is drawn, its arrays made
    // again first if it let go of them (engine::Mesh::restore_arrays).
    void release_gpu();

    // Meshes known (measured or uploaded).
    std::size_t size() const { return entries_.size(); }
    // Meshes uploaded since the cache was made.
    std::size_t uploads() const { return uploads_; }
    // Bytes of vertex and index data uploaded and still held.
    std::size_t gpu_bytes() const { return gpu_bytes_; }

private:
    struct Entry {
        std::weak_ptr<const engine::Mesh> source;
        GpuMesh gpu;
        // Indices past the vertices: never drawn.
        bool broken = false;
        // Its arrays were let go of and cannot be made again: not drawn since the context was lost.
        bool lost = false;
        // The box round the triangles' corners.
        engine::Vec3 lo{0.0f}, hi{0.0f};
        std::size_t bytes = 0;
    };
    // The entry of a live mesh with its bounds measured; nullptr when it cannot be drawn.
    Entry* entry(const engine::MeshRef& mesh);
    void release(Entry& entry);
    void upload(const engine::Mesh& mesh, Entry& entry);

    std::unordered_map<const engine::Mesh*, Entry> entries_;
    std::size_t uploads_ = 0;
    std::size_t gpu_bytes_ = 0;
};

}  // namespace render
