/*
 * Walks lods by falling screen_height: with 0.5 and 0.2, a share of 0.3 picks the first.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

const MeshRef& MeshRenderer::mesh_at(float screen_share) const {
    const MeshRef* chosen = &mesh;
    for (const MeshLod& lod : lods) {
        if (screen_share >= lod.screen_height) break;
        chosen = &lod.mesh;
    }
    return *chosen;
}

}  // namespace engine
