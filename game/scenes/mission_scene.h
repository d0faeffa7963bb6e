#pragma once
// What every mission scene is made of, whichever campaign it plays: the
// managers (level manager, mission controller, level selector, the menu
// controller of its level-selection panel, the level behaviours), the
// action camera, the player's rig with the rifles, the sound manager and the
// interface canvas with the in-game panel, the briefing, the pause and
// result panels and the level selection. The valley's level scene
// (level_scene.h) and the city's mission scenes (city_scene.h) add their
// levels to it.

#include "engine/core/handle.h"
#include "engine/core/scene.h"
#include "engine/math/math.h"
#include "game/progress/Campaign.h"
#include "game/scenes/player_rig.h"
#include "game/scenes/scene_content.h"

class AutoType;
class LevelManager;
class LevelSelector;
class LevelWiseCustomization;
class buttonManager;
class gunCustom;

namespace game {

struct MissionScene {
    engine::Handle<gunCustom> mission;
    engine::Handle<LevelManager> level_manager;
    engine::Handle<LevelSelector> selector;
    engine::Handle<buttonManager> menu;
    // The valley's level behaviours; none in a city mission's scene.
    engine::Handle<LevelWiseCustomization> behaviours;
    engine::Handle<AutoType> briefing;
    PlayerRig player;
    engine::Object* canvas = nullptr;
};

// The level-selection panel lists the campaign's levels: the valley's hunts
// start the chosen one in the level scene, the city's missions load their
// own scenes. `time_limit` is the mission's, in seconds.
MissionScene build_mission_scene(engine::Scene& scene, const SceneContent& content, campaign of, float time_limit);

// A level's own numbers, whichever campaign's row they come from.
struct LevelNumbers {
    int number = 1;
    int kills = 1;
    int bullets = 1;
    int win_amount = 0;
    int min_yaw = 0;
    int max_yaw = 0;
    engine::Vec3 wind{0.0f};
};
template <class Row>
LevelNumbers numbers_of(const Row& row) {
    return {row.number, row.kills, row.bullets, row.win_amount, row.min_yaw, row.max_yaw, row.wind};
}

// The level's object "Level<N>" under `levels`, inactive until the level is
// played, with its configuration (LevelDesign) and its wind.
engine::Object& build_level_object(engine::Scene& scene, engine::Object& levels, const LevelNumbers& level,
                                   engine::Handle<LevelManager> level_manager, engine::Handle<gunCustom> mission);

}  // namespace game
