#pragma once
// Builds the level scene: every level as an inactive object under "Levels",
// the level manager, the player's rig and the interface canvas.

#include "engine/core/scene.h"
#include "game/scenes/scene_content.h"

namespace game {

inline constexpr int level_count = 15;

void build_level_scene(engine::Scene& scene, const SceneContent& content = {});

}  // namespace game
