#pragma once
// One tile of a navigation mesh bake through Recast: the ground that falls in
// the tile (and a border round it, so that neighbouring tiles meet), voxelised,
// cut down to where the agent can stand, outlined, split into polygons with a
// height detail, and packed as Detour tile data.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/navigation/nav_mesh.h"

class rcContext;

namespace engine::detail {

// The bake as a whole: the source, its settings and the tile grid over the
// baked rectangle. Tiles on the far edges may be narrower than the rest.
struct BakePlan {
    const NavMeshSource* source = nullptr;
    NavBakeSettings settings;
    float min_x = 0.0f;
    float min_z = 0.0f;
    float max_x = 0.0f;
    float max_z = 0.0f;
    // World size of a whole tile.
    float tile_width = 0.0f;
    int tiles_x = 0;
    int tiles_z = 0;
    // The source's height field is whole, and so is its mask.
    bool use_height_field = false;
    bool use_mask = false;
    // The first index of each usable source triangle, and its x and z
    // bounds: min x, min z, max x, max z.
    std::vector<std::size_t> triangles;
    std::vector<float> triangle_bounds;
};

// Fills in the rectangle and the grid; false when there is no ground to bake.
bool plan_bake(const NavMeshSource& source, const NavBakeSettings& settings, BakePlan& plan);

struct FreeDetourData {
    void operator()(unsigned char* data) const;
};

// Detour's data for one tile, ready to add to a mesh.
struct TileData {
    std::unique_ptr<unsigned char, FreeDetourData> data;
    int size = 0;
    // Recast gave up on this tile (out of memory, say).
    bool failed = false;
};

// Bakes tile (tx, tz) of the plan; no data when nothing in it is walkable.
TileData bake_tile(const BakePlan& plan, int tx, int tz, rcContext& context);

}  // namespace engine::detail
