#pragma once
// Builds the player's eight rifles, one per row of the rifle table, under the
// rig's rifle node: each with its Gun, its four clips, an audio source and
// the shell-spawn and muzzle points. Only rifle 0 starts active.

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"

#include "game/scenes/scene_content.h"

class Gun;

namespace game {

// The layer that only the rifle camera draws.
inline constexpr int rifle_layer = 8;

// Where a rifle rests in front of the rifle camera, local to the rifle node.
inline constexpr engine::Vec3 rifle_rest_position{0.2f, -0.25f, 0.6f};

// The rifles by id; `bullet_template` (a template object, possibly empty while
// no bullet exists) is what every rifle clones for each bullet it fires.
std::vector<engine::Handle<Gun>> build_rifles(engine::Object& rifle_parent,
                                              engine::Handle<engine::Object> bullet_template,
                                              const SceneContent& content = {});

}  // namespace game
