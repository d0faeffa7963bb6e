#pragma once
// The valley's meshes: the ground, coloured by height and slope (grass, dry
// grass, rock, sand along the river), and the river's water surface. The
// whole-ground mesh and the water are in the terrain object's space: place
// the object at TerrainData::origin.
//
// For drawing, the ground is cut into square chunks, each with meshes at full,
// half and quarter resolution. Every chunk's edge facing another chunk has a
// skirt, a strip hanging a few metres down from it, so that neighbours drawn
// at different resolutions show no cracks between them.

#include <memory>
#include <vector>

#include "content/terrain.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace content {

// One vertex per sample at local (c * cell_size, height, r * cell_size), cut
// into the same triangles as the height-field collider.
engine::MeshRef terrain_mesh(const TerrainData& terrain);
// A ribbon at the water level along the river, wide enough to tuck under the banks.
engine::MeshRef water_mesh(const TerrainData& terrain);

// Cells along each side of a chunk (the last row and column of chunks may be narrower).
inline constexpr int terrain_chunk_cells = 32;
// Full, half and quarter resolution.
inline constexpr int terrain_detail_levels = 3;

struct TerrainChunk {
    // The chunk's first sample; its meshes are in the space of an object at
    // `offset` from the terrain object (the sample's local x, 0, z).
    int column = 0;
    int row = 0;
    engine::Vec3 offset{0.0f};
    // Full resolution: the same vertices and triangles as terrain_mesh() over
    // the chunk's cells, plus the skirt.
    engine::MeshRef mesh;
    // Half and quarter resolution (every second and fourth sample, with the
    // same positions, normals and colours), each taking over below the screen
    // share at which its largest height error would stay under about a pixel.
    std::vector<engine::MeshLod> lods;
    // How far each skirt hangs below the chunk's edges.
    float skirt_depth = 0.0f;
    // The largest height difference between each level and the full surface.
    float error[terrain_detail_levels] = {};
};

// Chunks row by row (z), then column by column (x).
// The meshes let go of their arrays once drawn; each makes them again from
// `terrain`, which it keeps.
std::vector<TerrainChunk> terrain_chunks(const std::shared_ptr<const TerrainData>& terrain,
                                         int chunk_cells = terrain_chunk_cells);

}  // namespace content
