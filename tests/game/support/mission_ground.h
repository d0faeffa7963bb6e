#pragma once
// Flat ground with its top at height 0, the sniper, and the level's mission
// controller, for the tests of people who walk, alert and shoot. The
// controller is left disabled: its own start needs the whole level interface,
// while its health drains (all they use of it) do not. Its health is deep
// enough that no drain ever fails the mission, so every drain chain stays
// alive, waiting for its next loss.

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "game/mission/gunCustom.h"

namespace test {

struct MissionGround {
    engine::Object* player = nullptr;
    gunCustom* mission = nullptr;
};

inline MissionGround build_mission_ground(engine::Scene& scene) {
    auto& ground = scene.create_object("Ground");
    ground.transform().set_position(engine::Vec3(0.0f, -0.5f, 0.0f));
    ground.add_component<engine::BoxCollider>().size = engine::Vec3(200.0f, 1.0f, 200.0f);
    MissionGround out;
    out.player = &scene.create_object("Player");
    auto& managers = scene.create_object("Mission");
    out.mission = &managers.add_component<gunCustom>();
    out.mission->set_enabled(false);
    out.mission->_img_healthBar = &scene.create_object("HealthBar", &managers).add_component<engine::Image>();
    out.mission->_f_currentHealth = 1.0e6f;
    out.mission->_f_totalhealth = 1.0e6f;
    return out;
}

}  // namespace test
