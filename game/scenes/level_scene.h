#pragma once
// Builds the level scene: every level as an inactive object under "Levels"
// (see level_builder.h), the level manager, the player's rig and the
// interface canvas.

#include "engine/core/scene.h"
#include "game/scenes/level_table.h"
#include "game/scenes/scene_content.h"

namespace game {

inline constexpr int level_count = 15;

// Which levels get their animals: the one the scene plays, when the level
// selector switches it on (the game), or every level at once (the wiring
// check, which looks at all of them).
enum class LevelAnimals { when_played, every_level };

// `rows` are the levels to build, level_table() in the game.
void build_level_scene(engine::Scene& scene, const SceneContent& content = {},
                       const std::vector<LevelRow>& rows = level_table(),
                       LevelAnimals animals = LevelAnimals::when_played);

}  // namespace game
