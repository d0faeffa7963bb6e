#include "game/scenes/front_end_scene.h"

namespace game {

void build_front_end_scene(engine::Scene& scene) {
    scene.create_object("Canvas");
}

}  // namespace game
