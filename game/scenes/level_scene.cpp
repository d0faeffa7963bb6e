#include "game/scenes/level_scene.h"

#include <string>

namespace game {

void build_level_scene(engine::Scene& scene) {
    scene.create_object("LevelManager");
    engine::Object& levels = scene.create_object("Levels");
    for (int n = 1; n <= level_count; ++n) {
        engine::Object& level = scene.create_object("Level" + std::to_string(n), &levels);
        level.set_active(false);
    }
    engine::Object& player = scene.create_object("Player");
    player.set_tag("Player");
    scene.create_object("Canvas");
}

}  // namespace game
