#pragma once
// A shootable dinosaur body of a level: the root carries the hit points
// (tagged Enemy for a target, pedestrian for a wrong animal), its death cry and
// the audio source it plays on; a head capsule and a body capsule sized by
// species carry the hit zones the bullet strikes.

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/math/math.h"
#include "game/scenes/level_table.h"

namespace game {

engine::Object& build_target_body(engine::Scene& scene, engine::Object* parent, const Animal& animal,
                                  engine::Vec3 world_position);

}  // namespace game
