#pragma once
// The valley's meshes: the ground, coloured by height and slope (grass, dry
// grass, rock, sand along the river), and the river's water surface. Both are
// in the terrain object's space: place the object at TerrainData::origin.

#include "content/terrain.h"
#include "engine/render/mesh.h"

namespace content {

// One vertex per sample at local (c * cell_size, height, r * cell_size), cut
// into the same triangles as the height-field collider.
engine::MeshRef terrain_mesh(const TerrainData& terrain);
// A ribbon at the water level along the river, wide enough to tuck under the banks.
engine::MeshRef water_mesh(const TerrainData& terrain);

}  // namespace content
