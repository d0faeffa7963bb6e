#pragma once
// Builds the whole hunting valley in a scene from one seed: the ground with
// its height-field collider, the river's water, the trees, bushes and rocks
// (one object each, drawing a mesh shared by every prop of its kind and
// variant, with colliders on trunks and boulders so shots stop there), the
// sniper's hide on the hill, and the navigation mesh the animals walk on
// (a NavMeshSurface on the valley's root). The renderer paints the sky itself;
// sky_dome_mesh() is there for a camera that wants a mesh instead.
//
// What a seed makes does not depend on the scene, so it is made once, as
// ValleyAssets, and kept: placing a valley whose assets are ready is only
// object creation. prefetch_valley() has them made on a worker thread ahead
// of time, for instance while a menu is up.

#include <cstdint>
#include <memory>
#include <vector>

#include "content/prop_meshes.h"
#include "content/props.h"
#include "content/terrain.h"
#include "content/terrain_mesh.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/render/mesh.h"

namespace content {

// One kind's variant: its meshes and the levels of detail its placements
// draw with (rocks above boulder_scale keep a coarse mesh further off).
struct PropVariant {
    PropMeshes meshes;
    std::vector<engine::MeshLod> lods;
    std::vector<engine::MeshLod> boulder_lods;
};

// The parts of a valley that a seed decides, ready to be placed in any number
// of scenes. Never changed once made, so several threads may read one.
struct ValleyAssets {
    std::uint32_t seed = 0;
    std::vector<ClearRegion> keep_clear;
    TerrainSettings settings;

    std::shared_ptr<const TerrainData> terrain;
    // The ground's drawing, chunk by chunk with their levels of detail.
    std::vector<TerrainChunk> ground;
    engine::MeshRef water;
    engine::MeshRef hide;
    // The seed the props were scattered with; prop_mesh_seed(prop_seed, ...) gives their meshes.
    std::uint32_t prop_seed = 0;
    std::vector<PropPlacement> placements;
    // variants[kind][variant].
    PropVariant variants[4][prop_variants];
    // Where the animals can walk (see valley_navigation.h); null if nowhere.
    std::shared_ptr<const engine::NavMesh> nav_mesh;

    const PropVariant& variant_of(const PropPlacement& p) const {
        return variants[static_cast<int>(p.kind)][p.variant];
    }
};

// Makes a valley's assets now, on the calling thread (and a few helpers), with no cache.
std::shared_ptr<const ValleyAssets> make_valley_assets(std::uint32_t seed, const std::vector<ClearRegion>& keep_clear,
                                                       const TerrainSettings& settings = {});

// The valley's assets for these arguments: the kept ones when they were made
// before, else made now, or, when another thread is making them already,
// waited for. Safe to call from any thread. The valley asked for last is
// kept (a level's valley is quick to make again, and a second one would cost
// its memory all through play); older ones live on only while something
// still holds them.
std::shared_ptr<const ValleyAssets> valley_assets(std::uint32_t seed, const std::vector<ClearRegion>& keep_clear,
                                                  const TerrainSettings& settings = {});

// Lets go of the kept valley (the city's missions have no use for it): its
// memory goes once no scene holds it. The next valley asked for is made anew.
void forget_kept_valley();

// Starts making a valley's assets on a worker thread and returns at once; a
// later valley_assets() or build_valley() with the same arguments finds them
// ready, or waits for the rest. The worker finishes its valley (and drops any
// still queued) before the program's statics are destroyed.
void prefetch_valley(std::uint32_t seed, const std::vector<ClearRegion>& keep_clear, const TerrainSettings& settings = {});

// The valley's assets if they are made already; otherwise nothing, at once,
// with the assets asked for on the worker thread (as prefetch_valley does).
// For a caller that must not wait, such as a menu's backdrop.
std::shared_ptr<const ValleyAssets> ready_valley_assets(std::uint32_t seed, const std::vector<ClearRegion>& keep_clear,
                                                        const TerrainSettings& settings = {});

// Handles into what was built; they stay valid while the objects live.
struct ValleyBuild {
    // With the NavMeshSurface of the assets' nav_mesh.
    engine::Object* root = nullptr;
    // At terrain->origin, with the TerrainCollider; its children are the
    // ground's chunks, each with a MeshRenderer and its levels of detail.
    engine::Object* ground = nullptr;
    engine::Object* water = nullptr;
    // One child per placement (in the order of assets->placements) with its
    // MeshRenderer and, on trunks and boulders, its collider.
    engine::Object* props = nullptr;
    // At the sniper's spot, with a box collider for the deck.
    engine::Object* hide = nullptr;
    std::shared_ptr<const TerrainData> terrain;
    // What the valley was placed from (its placements, prop seed, meshes).
    std::shared_ptr<const ValleyAssets> assets;
};

// Places a valley's assets (from valley_assets()) in a scene under `parent`.
ValleyBuild place_valley(engine::Scene& scene, engine::Object* parent, std::shared_ptr<const ValleyAssets> assets);

ValleyBuild build_valley(engine::Scene& scene, engine::Object* parent, std::uint32_t seed,
                         const std::vector<ClearRegion>& keep_clear = {}, const TerrainSettings& settings = {});

}  // namespace content
