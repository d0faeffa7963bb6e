#pragma once
// The mesh each bone of a dinosaur carries, in that bone's own space: the
// body in three overlapping pieces, neck and tail segments, the head with its
// eyes, teeth, crest or horns, the lower jaw, the limbs and feet, and the
// species' armour, plates, sail or feathers.

#include <cstdint>

#include "content/dinosaur_plan.h"
#include "content/dinosaur_rig.h"
#include "engine/render/mesh.h"

namespace content {

engine::MeshRef dinosaur_part_mesh(const BodyPlan& plan, const Rig& rig, const RigBone& bone, std::uint32_t seed);

}  // namespace content
