/*
 * Builds the briefcase from boxes on the first call and hands later callers that same mesh.
 */
#include "content/carried_props.h"

#include <mutex>

#include "content/mesh_builder.h"

namespace content {

engine::MeshRef briefcase_mesh() {
    static std::once_flag once;
    static engine::MeshRef mesh;
    // Threads that arrive during the first call wait here, so the mesh is set before anyone
    // returns it.
    std::call_once(once, [] {
        MeshBuilder b("Briefcase");
        const Vec4 leather{0.16f, 0.1f, 0.06f, 1.0f};
        const Vec4 trim{0.09f, 0.06f, 0.04f, 1.0f};
        const Vec4 brass{0.72f, 0.58f, 0.24f, 1.0f};
        // The grip in the fist, the case hanging below it, long side forward.
        b.box({0.0f, -0.07f, 0.0f}, {0.015f, 0.012f, 0.06f}, trim);
        b.box({0.0f, -0.05f, -0.055f}, {0.012f, 0.03f, 0.01f}, trim);
        b.box({0.0f, -0.05f, 0.055f}, {0.012f, 0.03f, 0.01f}, trim);
        // Sizes are halves: the top lies at -0.245 + 0.165 = -0.08, where the handle's two posts
        // end.
        b.box({0.0f, -0.245f, 0.0f}, {0.05f, 0.165f, 0.225f}, leather);
        b.box({0.0f, -0.09f, 0.0f}, {0.052f, 0.008f, 0.227f}, trim);
        for (const float z : {-0.12f, 0.12f}) b.box({0.0f, -0.1f, z}, {0.054f, 0.014f, 0.018f}, brass);
        mesh = b.share();
    });
    return mesh;
}

}  // namespace content
