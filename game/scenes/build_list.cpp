#include "game/scenes/build_list.h"

#include "game/scenes/front_end_scene.h"
#include "game/scenes/level_scene.h"

namespace game {

void add_game_scenes(engine::SceneManager& scenes) {
    scenes.add(front_end_scene, build_front_end_scene);
    scenes.add(level_scene, build_level_scene);
}

}  // namespace game
