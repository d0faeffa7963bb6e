// The live backdrop of the front end: the camera (the menus draw over it) and,
// with the landscape, the valley and an animal of the level hunted next.

#include <algorithm>

#include "engine/render/camera.h"
#include "game/frontend/Turntable.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/MenuBackdrop.h"
#include "game/scenes/front_end_parts.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/level_table.h"
#include "game/scenes/level_valley.h"
#include "game/scenes/scene_names.h"

namespace game {

void build_menu_backdrop(engine::Scene& scene, const SceneContent& content) {
    engine::Object& root = scene.create_object(names::menu_backdrop);
    engine::Object& orbit = scene.create_object("BackdropOrbit", &root);
    engine::Object& eye = scene.create_object(names::backdrop_camera, &orbit);
    // Until the valley is placed the camera looks at the sky over the horizon.
    orbit.transform().set_position({0.0f, 30.0f, 0.0f});
    eye.transform().set_local_rotation(engine::math::euler(-8.0f, 0.0f, 0.0f));
    auto& camera = eye.add_component<engine::Camera>();
    camera.field_of_view = 50.0f;
    camera.far_clip = 900.0f;
    orbit.add_component<Turntable>().degreesPerSecond = 3.0f;
    if (!content.landscape) return;

    // The level the front end selects when it opens: the highest unlocked one,
    // whose valley the game prepares ahead and the level reuses.
    const int level = std::clamp(playerUtilityStore::GetUnlockedLevelNo(), 1, level_count);
    const LevelRow& row = level_row(level);
    const auto target = std::find_if(row.animals.begin(), row.animals.end(), [](const Animal& a) { return a.target; });
    const Animal& animal = target != row.animals.end() ? *target : row.animals.front();
    ValleyPlan plan = valley_plan(level);
    auto& backdrop = root.add_component<MenuBackdrop>();
    backdrop.seed = plan.seed;
    backdrop.keep_clear = std::move(plan.keep_clear);
    backdrop.species = animal.kind();
    backdrop.animal_position = {row.sniper_spot.x + animal.offset.x, row.sniper_spot.z + animal.offset.z};
    backdrop.orbit = orbit;
    backdrop.camera = eye;
}

}  // namespace game
