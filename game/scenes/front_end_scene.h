#pragma once
// Builds the front-end scene "splash": splash, consent question, main menu,
// level selection, gun shop and loading screen.

#include "engine/core/scene.h"
#include "game/scenes/scene_content.h"

namespace game {

void build_front_end_scene(engine::Scene& scene, const SceneContent& content = {});

}  // namespace game
