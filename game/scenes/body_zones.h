#pragma once
// The hit zones of a built body: a capsule on a bone of the model, shaped as
// the model says, which the bullet's rays strike. Dinosaurs and people both
// carry theirs this way.

#include "content/hit_capsule.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace game {

engine::Object& zone_on_bone(engine::Scene& scene, const char* name, const content::HitCapsule& shape);

}  // namespace game
