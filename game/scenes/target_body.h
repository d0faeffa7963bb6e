#pragma once
// A shootable dinosaur body of a level: the root carries the hit points
// (tagged Enemy for a target, pedestrian for a wrong animal), its cries and
// footsteps and the audio source they play on, its navigation agent and the
// Enemy_dino that wanders it between its waypoints, and falls when it dies; a
// head capsule and a body capsule sized by species carry the hit zones the
// bullet strikes, and a charging species' head its bite.

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/math/math.h"
#include "game/scenes/level_table.h"
#include "game/scenes/scene_content.h"

namespace game {

// With models the body is the species' dinosaur with its zones on its head
// and spine bones, and a pool of blood as its dead body's skin; without,
// plain capsules at the species' proportions. The species' numbers come from
// the species table. The waypoint objects (tag WayPoints) go under `parent`
// at the animal's waypoints, placed from `world_position` as the row places
// the animal.
// `individual` tells animals of one species in a level apart (0, 1, ...):
// each looks a little different, and the same individual of another level
// shares its meshes.
engine::Object& build_target_body(engine::Scene& scene, engine::Object* parent, const Animal& animal,
                                  engine::Vec3 world_position, const SceneContent& content = {},
                                  int individual = 0);

}  // namespace game
