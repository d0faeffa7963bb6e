#pragma once
// The hit zones of a built body: a capsule on a bone of the model, shaped as
// the model says, which the bullet's rays strike, and the head and body
// zones that hand its hits to the body's hit points and bleed where struck.
// Dinosaurs and people both carry theirs this way.

#include <cstdint>

#include "content/hit_capsule.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/scenes/scene_content.h"

class DamageManager;

namespace game {

engine::Object& zone_on_bone(engine::Scene& scene, const char* name, const content::HitCapsule& shape);

// Makes `head` and `body` (objects with their capsules) the body's head and
// body zones: hits go to `hit_points` on `root`, a body hit deals
// `body_damage`, and both show the flesh impact.
void add_body_zones(engine::Scene& scene, engine::Object& root, DamageManager& hit_points, engine::Object& head,
                    engine::Object& body, std::int32_t body_damage, const SceneContent& content);

}  // namespace game
