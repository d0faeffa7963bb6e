#pragma once
// Where the valley's trees, bushes and rocks stand. Deterministic from a seed;
// nothing grows on the sniper's spot, in the river or in the caller's clear
// regions, and the ground where the animals stand stays open (no trees, a
// few low bushes and stones), as does the slope the sniper looks down over.

#include <cstdint>
#include <vector>

#include "content/terrain.h"
#include "engine/math/math.h"

namespace content {

enum class PropKind { conifer, broadleaf, bush, rock };

// Each kind comes in a few mesh variants, so that props can share meshes.
inline constexpr int prop_variants = 4;

struct PropPlacement {
    PropKind kind;
    // On the ground (the mesh's origin is at its base).
    engine::Vec3 position;
    // Degrees about y.
    float yaw;
    // Uniform scale of the variant's mesh.
    float scale;
    // 0 ... prop_variants - 1; prop_mesh_seed() turns it into the mesh's seed.
    int variant;
};

// A disc, world (x, z) and radius, that stays free of props.
struct ClearRegion {
    engine::Vec2 center;
    float radius;

    bool operator==(const ClearRegion&) const = default;
};

// The sniper's spot is kept clear whatever the caller passes.
std::vector<PropPlacement> scatter_props(std::uint32_t seed, const TerrainData& terrain,
                                         const std::vector<ClearRegion>& keep_clear = {});

// The seed of one variant's mesh: the same for every placement of that variant.
std::uint32_t prop_mesh_seed(std::uint32_t seed, PropKind kind, int variant);

// How far each kind stays from the river's centre line and from the spot.
float river_clearance(const TerrainData& terrain, PropKind kind);
float spot_clearance(const TerrainData& terrain);

}  // namespace content
