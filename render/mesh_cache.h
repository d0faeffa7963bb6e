#pragma once
// The GPU copies of the scene's meshes: each engine::Mesh is uploaded once, the
// first time something draws it, and kept by its address for as long as the
// mesh lives; copies of meshes that are gone are freed by prune().

#include <cstddef>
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

struct GpuMesh {
    GLuint vertex_array = 0;
    GLuint vertex_buffer = 0;
    GLuint index_buffer = 0;
    GLsizei index_count = 0;
    // Bounding sphere of the whole mesh in its own space.
    engine::Vec3 center{0.0f};
    float radius = 0.0f;
    // One chunk covering everything for a small mesh.
    std::vector<MeshChunk> chunks;
};

class MeshCache {
public:
    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    ~MeshCache();

    // The GPU copy of `mesh`, uploading it on first use; nullptr for a mesh without triangles.
    const GpuMesh* get(const engine::MeshRef& mesh);
    // Frees the copies of meshes that no longer exist.
    void prune();

    std::size_t size() const { return entries_.size(); }
    // Meshes uploaded since the cache was made.
    std::size_t uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<const engine::Mesh> source;
        GpuMesh gpu;
    };
    static void release(GpuMesh& gpu);
    GpuMesh upload(const engine::Mesh& mesh);

    std::unordered_map<const engine::Mesh*, Entry> entries_;
    std::size_t uploads_ = 0;
};

}  // namespace render
