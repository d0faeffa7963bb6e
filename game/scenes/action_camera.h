#pragma once
// Builds the level's action camera: its own camera (off until it takes the
// screen over) with a sound listener and motion blur, and its two presets in
// slot order: the bullet-follow preset of the final kill shot, then the
// ordinary-shot preset. (The bullet-follow preset finds the mission
// controller on the object named "tovinCustomManager".)

#include "engine/core/handle.h"
#include "engine/core/scene.h"

class AS_ActionCamera;

namespace game {

engine::Handle<AS_ActionCamera> build_action_camera(engine::Scene& scene);

}  // namespace game
