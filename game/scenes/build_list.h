#pragma once
// The game's build list: index 0 the front end "splash", index 1 the level
// scene of the valley's hunts, then the city's missions "Level_1" ...
// "Level_10", loaded by name.

#include "engine/core/scene_manager.h"
#include "game/scenes/scene_content.h"

namespace game {

inline constexpr const char* front_end_scene = "splash";
inline constexpr const char* level_scene = "GamePlay";

void add_game_scenes(engine::SceneManager& scenes, const SceneContent& content = {});

}  // namespace game
