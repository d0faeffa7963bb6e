#pragma once
// Prepares a world to run the game: the engine systems every scene uses
// (physics, navigation, animation, audio, interface) and the game's build list.

#include "engine/core/world.h"
#include "game/scenes/scene_content.h"

namespace game {

// Seconds of game time a physics step lasts in the game's scenes.
inline constexpr float physics_step = 0.01f;

void prepare_world(engine::World& world, const SceneContent& content = {});

}  // namespace game
