/*
 * Assembles the scene in order: the mission rig, a sniper spot per row, a plain floor if there is
 * no landscape, then the levels. The spots are looked up by level number, while the selector's
 * Levels and LevelAnimals run in row order, with one entry in each per row.
 */
#include "game/scenes/level_scene.h"

#include <string>

#include "engine/physics/box_collider.h"
#include "game/mission/LevelSelector.h"
#include "game/mission/gunCustom.h"
#include "game/scenes/level_builder.h"
#include "game/scenes/mission_scene.h"

namespace game {

void build_level_scene(engine::Scene& scene, const SceneContent& content, const std::vector<LevelRow>& rows,
                       LevelAnimals animals) {
    MissionScene rig = build_mission_scene(scene, content, campaign::valley, mission_time_limit);
    gunCustom& mission = *rig.mission;

    engine::Object& spots = scene.create_object("SniperSpots");
    mission._go_playerPosition.emplace_back();  // levels count from 1
    for (const LevelRow& row : rows) {
        engine::Object& spot = scene.create_object("SniperSpot" + std::to_string(row.number), &spots);
        spot.transform().set_position(row.sniper_spot);
        mission._go_playerPosition.emplace_back(spot);
    }

    // Without the valley, a flat floor stops every bullet that misses.
    if (!content.landscape) {
        // The box is 2 high and centred at -1, so its top lies at y = 0, the height the table
        // gives the animals.
        engine::Object& ground = scene.create_object("Ground");
        auto& floor = ground.add_component<engine::BoxCollider>();
        floor.size = {2000.0f, 2.0f, 2000.0f};
        floor.center = {0.0f, -1.0f, 0.0f};
    }

    // The levels go last so that every handle above is set when the selector
    // turns the chosen one on during the scene's activation.
    engine::Object& levels = scene.create_object("Levels");
    for (const LevelRow& row : rows) {
        // Spots were added in row order but are read by number, so rows must be numbered 1, 2, 3
        // and so on without gaps.
        LevelBuildContext context{rig.level_manager, rig.mission, rig.behaviours,
                                  mission._go_playerPosition[static_cast<std::size_t>(row.number)]};
        engine::Object& level = build_level(scene, levels, row, context, content);
        LevelSelector& selector = *rig.selector;
        selector.Levels.emplace_back(level);
        if (animals == LevelAnimals::every_level) {
            build_level_animals(scene, level, row, content);
            // An empty entry keeps LevelAnimals in step with Levels.
            selector.LevelAnimals.emplace_back();
            continue;
        }
        // Runs after this function has returned, so it copies the row and content and checks the
        // level's handle first. The scene is held by reference and must outlive the selector's use
        // of it.
        selector.LevelAnimals.emplace_back([&scene, level = engine::Handle<engine::Object>(level), row, content] {
            if (level) build_level_animals(scene, *level, row, content);
        });
    }
}

}  // namespace game
