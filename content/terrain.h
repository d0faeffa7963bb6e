#pragma once
// The hunting valley as a height field: the sniper's hill with its flat spot,
// the broad valley floor ahead (+z) where the animals stand, rolling hills and
// ridges round it and a river across its far end. The samples are laid out
// exactly as engine::TerrainCollider reads them, so one TerrainData feeds
// both the collider and the terrain mesh.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace content {

struct TerrainSettings {
    int columns = 257;
    int rows = 257;
    float cell_size = 5.0f;
    // World x and z of sample (0, 0); the field spreads along +x and +z.
    float origin_x = -640.0f;
    float origin_z = -320.0f;
    // The top of the sniper's hill; flat within spot_radius.
    engine::Vec3 sniper_spot{0.0f, 24.0f, 0.0f};
    float spot_radius = 9.0f;
    // Where the hill's slopes meet the valley floor.
    float hill_radius = 95.0f;
    // Mean distance of the river ahead of the spot, and its half width.
    float river_distance = 560.0f;
    float river_half_width = 9.0f;

    bool operator==(const TerrainSettings&) const = default;
};

struct TerrainData {
    int columns = 0;
    int rows = 0;
    float cell_size = 1.0f;
    // World position of sample (0, 0), where the terrain object goes.
    engine::Vec3 origin{0.0f};
    // columns × rows samples, row by row: heights[r * columns + c] is the
    // height at world (origin.x + c * cell_size, origin.z + r * cell_size).
    std::vector<float> heights;

    engine::Vec3 sniper_spot{0.0f};
    float spot_radius = 0.0f;
    // The river's centre line, world (x, z) points from one side of the field
    // to the other; its water surface lies at water_level.
    std::vector<engine::Vec2> river;
    float river_half_width = 0.0f;
    float water_level = 0.0f;

    float height(int column, int row) const { return heights[static_cast<std::size_t>(row * columns + column)]; }
    // The world position of a sample.
    engine::Vec3 sample_position(int column, int row) const;
    float min_x() const { return origin.x; }
    float min_z() const { return origin.z; }
    float max_x() const { return origin.x + static_cast<float>(columns - 1) * cell_size; }
    float max_z() const { return origin.z + static_cast<float>(rows - 1) * cell_size; }
};

TerrainData make_terrain(std::uint32_t seed, const TerrainSettings& settings = {});

// The surface height at world (x, z), on the same two triangles per cell as
// the terrain mesh and the height-field collider (the diagonal runs from
// sample (c + 1, r) to (c, r + 1)). Points outside the field take its edge.
float height_at(const TerrainData& terrain, float x, float z);
// The upward surface normal at world (x, z), from the neighbouring samples.
engine::Vec3 normal_at(const TerrainData& terrain, float x, float z);
// Horizontal distance from world (x, z) to the river's centre line.
float distance_to_river(const TerrainData& terrain, float x, float z);

}  // namespace content
