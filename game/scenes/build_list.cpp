/*
 * Gives the scene manager a build function under each scene's name.
 */
#include "game/scenes/build_list.h"

#include "game/scenes/city_scene.h"
#include "game/scenes/city_table.h"
#include "game/scenes/front_end_scene.h"
#include "game/scenes/level_scene.h"

namespace game {

void add_game_scenes(engine::SceneManager& scenes, const SceneContent& content) {
    // Captures `content` by copy, since a defaulted argument is a temporary that dies once this
    // call ends.
    scenes.add(front_end_scene, [content](engine::Scene& scene) { build_front_end_scene(scene, content); });
    scenes.add(level_scene, [content](engine::Scene& scene) { build_level_scene(scene, content); });
    // `n` is copied too, so each builder keeps its own mission number.
    for (int n = 1; n <= city_mission_count; ++n)
        scenes.add(city_scene_name(n), [content, n](engine::Scene& scene) { build_city_scene(scene, n, content); });
}

}  // namespace game
