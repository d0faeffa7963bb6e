#pragma once
// The mesh each bone of a person carries, in that bone's own space: trousers
// over the pelvis and legs, the jacket (or shirt) over the trunk and arms with
// the look's vest, cartridge belt or pack, the head with its face, hair and
// headwear, hands, and boots or shoes. Clothing is colour regions on simple
// solids, so that a body reads well from far off.
//
// Every part comes in human_detail_levels levels of detail from the same
// seed: level 0 is the full part, level 1 about a third of its triangles with
// the small features kept as coarse solids, level 2 a handful of triangles.

#include <cstdint>

#include "content/human_plan.h"
#include "content/human_rig.h"
#include "engine/render/mesh.h"

namespace content {

inline constexpr int human_detail_levels = 3;

engine::MeshRef human_part_mesh(const HumanPlan& plan, const HumanBone& bone, std::uint32_t seed, int detail);

// The rifle a person holds: level 0 the rifle model itself, level 1 its
// outline in a few solids in its colours, level 2 nothing (too small to see).
// Its origin is the grip, +z along the barrel, as the rifle model's.
engine::MeshRef held_rifle_mesh(int rifle_id, int detail);

}  // namespace content
