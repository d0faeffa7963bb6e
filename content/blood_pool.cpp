#include "content/blood_pool.h"

#include "content/mesh_builder.h"

namespace content {

engine::MeshRef blood_pool_mesh() {
    static const engine::MeshRef mesh = [] {
        MeshBuilder b("blood_pool");
        // A lens barely above the ground: only its upper face shows.
        b.ellipsoid(Vec3(0.0f), Vec3(1.0f, 0.03f, 1.0f), rgb(92, 12, 10), 16, 4);
        return b.share();
    }();
    return mesh;
}

}  // namespace content
