/*
 * Registers a builder for each scene under its name, to be run when the scene manager calls it.
 */
#include "game/scenes/build_list.h"

#include "game/scenes/front_end_scene.h"
#include "game/scenes/level_scene.h"

namespace game {

void add_game_scenes(engine::SceneManager& scenes, const SceneContent& content) {
    // The lambda holds its own copy of content, so it stays valid after the caller's argument is
    // gone.
    scenes.add(front_end_scene, [content](engine::Scene& scene) { build_front_end_scene(scene, content); });
    scenes.add(level_scene, [content](engine::Scene& scene) { build_level_scene(scene, content); });
}

}  // namespace game
