#pragma once
// The ground the valley's animals walk on, as a navigation mesh: the valley
// floor in front of the sniper's hill, where the animals roam, without the
// river and its banks, the slopes too steep for them, and the tree trunks and
// boulders that stand on it. Baked with the rest of a valley's assets, once
// per seed.

#include <memory>
#include <vector>

#include "content/props.h"
#include "content/terrain.h"
#include "engine/navigation/nav_mesh.h"

namespace content {

// Where the animals roam, world x and z: the floor ahead of the hill's foot,
// up to the river and a little past it.
// It reaches up the sniper's hill to the hide (whose deck stands on stilts
// an animal can walk between), so a charging animal can come close enough to
// bite.
inline constexpr engine::NavBounds animal_ground{{-350.0f, -20.0f}, {350.0f, 560.0f}};
// Ground this far past the river's water is kept off the mesh too.
inline constexpr float river_bank_margin = 4.0f;

// The terrain's samples with the river masked out, and the trunks and
// boulders as obstacles, limited to the animals' ground.
engine::NavMeshSource valley_nav_source(const TerrainData& terrain, const std::vector<PropPlacement>& placements);

// Null (with one warning line) if nothing there is walkable.
std::shared_ptr<const engine::NavMesh> bake_valley_nav_mesh(const TerrainData& terrain,
                                                            const std::vector<PropPlacement>& placements);

}  // namespace content
