#pragma once
// The people who stage a city mission, placed group by group. A city mission's
// row (city_table.h) lists its groups by kind name; each kind is built by one
// function of the group table (city_actor_groups.cpp), the way the valley's
// set pieces are, so a kind nobody knows is reported, not guessed.
//
// Kinds and what their fields mean:
//   "walkers"        civilians (tag "pedestrian") walking `routes` as loops with WalkingAI;
//                    `count` per route, `speed` metres per second
//   "hidden_enemy"   an armed criminal among the walkers (tag "Enemy", EnemyPedestrain)
//                    walking routes[0]; `points[0]` unused
//   "police_line"    four officers at `points[0..3]` facing `face`, policeScript with
//                    `value` = seconds between their first shots
//   "shooting_gang"  three gunmen at `points[0..2]` facing `face`, ShootingManager
//   "drug_deal"      supplier and receiver starting at routes[0][0] and routes[1][0], meeting
//                    at `points[0]` (lvlSixScript's trigger, `radius`), then each escaping
//                    along the rest of its route (DrugDealerManager, DrugPlayer)
//   "bombers"        bombers walking routes[i] (SucideBomberManager, `value` = animation
//                    speed); the goal trigger lvl9 at `points[0]` (`radius`); a bomb trigger
//                    bombBlaster at `points[1]` when there are two points (the bomber named
//                    "CH FILE 2 Bobmer" sets it off, Explosions at `points[1]`)
//   "escape_zone"    lvlOneFailScript's trigger at `points[0]` with `radius`; criminals
//                    (tag "Enemy") running routes[i] toward it
//   "hostage_pair"   a gunman holding a hostage at `points[0]`, facing `face`: the gunman
//                    (tag "Enemy", pose "hostage") and the victim (tag "pedestrian", pose
//                    "hostageVictim") a step in front of him
//   "figures"        people standing at `points[i]` in pose `pose` with `tag` and `look`
//                    (a businessman, a gang leader, a bystander)
// Every person gets a procedural body of `look` ("civilian", "criminal", "police",
// "guard", "poacher", "businessman"), hit zones, a DamageManager and, when tagged
// "Enemy", the Enemy component, so kills count and wrong targets fail as in the valley.
//
// What the groups rely on, for whoever lays out a mission:
//   - The mission controller (gunCustom) is in the scene before the groups are built:
//     a civilian's death writes its reason on the controller's wrong-target line.
//   - `tag` is the row's for walkers, police, gunmen and figures (gunmen who are
//     targets need "Enemy"); the hidden criminal, the dealers, the bombers, the
//     runners and the hostage taker are always "Enemy", as their scripts need.
//   - People are carried by their walk or their pose, not by the navigation mesh:
//     routes run over open street, and their points lie more than about 8 m apart
//     for the runners (a counted waypoint blinds a runner's count for 1.5 s).
//   - Walkers and the hidden criminal move on at anything they brush, and the
//     meeting point starts the deal for the first body of any kind: keep other
//     groups' routes clear of these volumes. Dealers meet well with `radius` 0.6.
//   - The bombers' goal counts every target that reaches it; two fail the mission
//     (lvl9.CheckIfBothReached), as does the bomber left running on level 9.
//   - Without a second route there is no "CH FILE 2 Bobmer" to carry a bomb: a
//     bombers group with two points needs two routes.

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/math.h"
#include "game/scenes/scene_content.h"

namespace game {

struct CityActorGroup {
    std::string kind;
    // Object name of the group's root under the level object (people are its children).
    std::string name;
    std::string look = "civilian";
    std::string tag = "pedestrian";
    std::string pose;
    int count = 1;
    float speed = 1.4f;
    float value = 0.0f;
    float radius = 2.0f;
    // Degrees about Y, for groups that stand.
    float face = 0.0f;
    // World positions on the district's ground (y is the street's height).
    std::vector<engine::Vec3> points;
    std::vector<std::vector<engine::Vec3>> routes;
};

// Builds one group under `level_root`; `player` is the sniper (for actors that
// turn to him and shoot). Returns the group's root, or null (and a wiring note)
// for an unknown kind or a group missing the points or routes its kind needs.
engine::Object* build_city_actor_group(engine::Scene& scene, engine::Object& level_root, const CityActorGroup& group,
                                       engine::Object* player, const SceneContent& content);

// The kind names build_city_actor_group() knows.
std::vector<std::string> city_actor_kinds();

}  // namespace game
