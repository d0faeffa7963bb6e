#pragma once
// Builds the whole hunting valley in a scene from one seed: the ground with
// its height-field collider, the river's water, the trees, bushes and rocks
// (drawn in batches by area, with colliders on trunks and boulders so shots
// stop there) and the sniper's hide on the hill. The renderer paints the sky
// itself; sky_dome_mesh() is there for a camera that wants a mesh instead.

#include <cstdint>
#include <memory>
#include <vector>

#include "content/props.h"
#include "content/terrain.h"
#include "engine/core/scene.h"

namespace content {

// Handles into what was built; they stay valid while the objects live.
struct ValleyBuild {
    engine::Object* root = nullptr;
    // At terrain->origin, with a MeshRenderer and a TerrainCollider.
    engine::Object* ground = nullptr;
    engine::Object* water = nullptr;
    // One child per tile of batched props, and one "PropColliders" child.
    engine::Object* props = nullptr;
    // At the sniper's spot, with a box collider for the deck.
    engine::Object* hide = nullptr;
    std::shared_ptr<const TerrainData> terrain;
    std::vector<PropPlacement> placements;
    // The seed the props were scattered with; prop_mesh_seed(prop_seed, ...) gives their meshes.
    std::uint32_t prop_seed = 0;
};

ValleyBuild build_valley(engine::Scene& scene, engine::Object* parent, std::uint32_t seed,
                         const std::vector<ClearRegion>& keep_clear = {}, const TerrainSettings& settings = {});

}  // namespace content
