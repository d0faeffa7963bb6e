#pragma once
// The mesh each bone of a dinosaur carries, in that bone's own space: the
// body in three overlapping pieces, neck and tail segments, the head with its
// eyes, teeth, crest or horns, the lower jaw, the limbs and feet, and the
// species' armour, plates, sail or feathers.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "content/dinosaur_plan.h"
#include "content/dinosaur_rig.h"
#include "engine/render/mesh.h"

namespace content {

// The part of `rig`'s bone number `bone`. It lets go of its arrays once drawn
// and makes them again from the plan, the rig and the seed, which it keeps.
engine::MeshRef dinosaur_part_mesh(const std::shared_ptr<const BodyPlan>& plan, const std::shared_ptr<const Rig>& rig,
                                   std::size_t bone, std::uint32_t seed);

}  // namespace content
