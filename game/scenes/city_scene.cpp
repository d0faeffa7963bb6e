#include "game/scenes/city_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/city.h"
#include "content/valley.h"
#include "engine/core/wiring.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Enemy.h"
#include "game/actors/EnterExitScrpt.h"
#include "game/actors/Hit_Normal.h"
#include "game/actors/TrafficCar.h"
#include "game/bullet/AS_SniperManager.h"
#include "game/mission/AutoType.h"
#include "game/mission/LastStand.h"
#include "game/mission/LevelSelector.h"
#include "game/mission/gunCustom.h"
#include "game/scenes/city_actor_groups.h"
#include "game/scenes/impact_effects.h"
#include "game/scenes/mission_scene.h"

namespace game {

namespace {

using engine::Object;
using engine::Vec3;

// In the city the wrong target is a passer-by, a hostage or a police officer.
constexpr const char* wrong_target_reason = "You Killed A Civilian";
// The traffic's pace round the park, metres per second.
constexpr float traffic_speed = 8.5f;
// Volumes sit round a standing person's middle, above the street.
constexpr float volume_height = 0.9f;

std::string at_text(Vec3 p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.z)) + ")";
}

void hit_zone(Object& surface, const SurfaceImpact& impact) {
    auto& zone = surface.add_component<Hit_Normal>();
    zone.RootObject = surface;
    give_impact(zone, impact);
}

// Misses leave their mark where they land: dust off the street, chips off
// the walls, the cars and the benches, splinters off the trunks.
void add_hit_zones(engine::World& world, const content::CityBuild& city, const SceneContent& content) {
    const SurfaceImpact ground = surface_impact(world, Surface::ground, content);
    const SurfaceImpact stone = surface_impact(world, Surface::rock, content);
    const SurfaceImpact wood = surface_impact(world, Surface::wood, content);
    hit_zone(*city.ground, ground);
    for (int i = 0; i < city.buildings->child_count(); ++i) hit_zone(city.buildings->child(i), stone);
    for (Object* tree : city.trees) hit_zone(*tree, wood);
    for (Object* prop : city.hard_props) hit_zone(*prop, stone);
    for (Object* car : city.parked_cars) hit_zone(*car, stone);
}

// Where its points and routes leave the district's walkable ground, a group
// is not built: it would walk into a wall.
std::string off_the_street(const CityActorGroup& group) {
    const content::CityPlan& plan = city_plan();
    for (const Vec3& p : group.points)
        if (!plan.walkable(p.x, p.z)) return "group '" + group.name + "' stands at " + at_text(p) + ", off the street";
    for (const auto& route : group.routes)
        for (const Vec3& p : route)
            if (!plan.walkable(p.x, p.z))
                return "a route of group '" + group.name + "' passes " + at_text(p) + ", off the street";
    return {};
}

void getaway(engine::Scene& scene, Object& level, const CityGetaway& way, int index, gunCustom& mission) {
    Object& zone = scene.create_object("Getaway" + std::to_string(index), &level);
    zone.transform().set_position(way.at);
    zone.set_layer(2);
    auto& volume = zone.add_component<engine::SphereCollider>();
    volume.is_trigger = true;
    volume.radius = way.radius;
    volume.center = {0.0f, volume_height, 0.0f};
    auto& watch = zone.add_component<EnterExitScrpt>();
    watch.activatorTags = {"Enemy"};
    const engine::Handle<gunCustom> m(mission);
    watch.TriggerEnter_Events.AddListener([m] {
        if (m) m->LevelFailed();
    });
}

Object& build_city_level(engine::Scene& scene, Object& levels, const CityRow& row, MissionScene& rig,
                         const SceneContent& content) {
    gunCustom& mission = *rig.mission;
    std::vector<std::string> problems;
    Object& level = build_level_object(scene, levels, numbers_of(row), rig.level_manager, rig.mission);
    level.add_component<AS_SniperManager>();

    const content::CityPlan& plan = city_plan();
    if (content.landscape) {
        // The valley kept for the menus and the levels would only take memory here.
        content::forget_kept_valley();
        const content::CityBuild city = content::place_city(scene, &level, content::city_assets(), row.dressing);
        add_hit_zones(scene.world(), city, content);
        for (Object* car : city.moving_cars) {
            auto& drive = car->add_component<TrafficCar>();
            drive.loop = plan.traffic_loop;
            drive.speed = traffic_speed;
        }
    } else {
        // Without the district, a flat street stops every bullet that misses.
        Object& ground = scene.create_object("Ground", &level);
        auto& floor = ground.add_component<engine::BoxCollider>();
        floor.size = {2000.0f, 2.0f, 2000.0f};
        floor.center = {0.0f, -1.0f, 0.0f};
    }

    // The sniper's roof.
    const content::RoofSpot* roof = plan.roof(row.roof);
    if (!roof) {
        problems.push_back("no roof '" + row.roof + "' in the district");
        roof = &plan.roofs.front();
    }
    Object& spot = scene.create_object("SniperSpot" + std::to_string(row.number));
    spot.transform().set_position(roof->position);
    // The controller keeps a spot per level number; this scene plays one.
    mission._go_playerPosition.assign(static_cast<std::size_t>(row.number) + 1, engine::Handle<Object>(spot));

    std::vector<std::pair<std::string, Object*>> built;
    for (const CityActorGroup& group : row.groups) {
        if (const std::string problem = off_the_street(group); !problem.empty()) {
            problems.push_back(problem);
            continue;
        }
        if (Object* root = build_city_actor_group(scene, level, group, rig.player.root.get(), content))
            built.emplace_back(group.name, root);
    }
    for (DamageManager* body : level.get_components_in_children<DamageManager>(true))
        body->_st_WrongTargetReason = wrong_target_reason;

    for (std::size_t i = 0; i < row.getaways.size(); ++i) {
        const CityGetaway& way = row.getaways[i];
        if (!plan.walkable(way.at.x, way.at.z)) {
            problems.push_back("the getaway at " + at_text(way.at) + " is off the street");
            continue;
        }
        getaway(scene, level, way, static_cast<int>(i), mission);
    }

    if (!row.last_stand.empty()) {
        auto& stand = level.add_component<LastStand>();
        stand._gunCustom = rig.mission;
        for (const std::string& name : row.last_stand) {
            const auto found = std::find_if(built.begin(), built.end(), [&](const auto& g) { return g.first == name; });
            if (found == built.end()) {
                problems.push_back("the last stand names no group '" + name + "'");
                continue;
            }
            for (Enemy* enemy : found->second->get_components_in_children<Enemy>(true)) stand._Enemies.emplace_back(*enemy);
        }
    }
    if (!problems.empty()) {
        auto* notes = level.get_component<engine::WiringNotes>();
        if (!notes) notes = &level.add_component<engine::WiringNotes>();
        notes->problems.insert(notes->problems.end(), problems.begin(), problems.end());
    }
    return level;
}

}  // namespace

void build_city_scene(engine::Scene& scene, const CityRow& row, const SceneContent& content) {
    MissionScene rig = build_mission_scene(scene, content, campaign::city, row.time);
    rig.mission->_st_LevelFailReason = row.fail_reason;
    // The briefing types the objective of the scene's level number: this row's.
    std::vector<std::string>& objectives = rig.briefing->_st_Objectives;
    for (const CityRow& r : city_table()) objectives.push_back(r.objective);
    if (objectives.size() < static_cast<std::size_t>(row.number)) objectives.resize(static_cast<std::size_t>(row.number));
    objectives[static_cast<std::size_t>(row.number - 1)] = row.objective;
    // The scene's one level is the one its selector plays.
    rig.selector->ifDebugging = true;
    rig.selector->customLevel = 1;
    // The level goes last so that every handle above is set when the selector
    // turns it on during the scene's activation.
    Object& levels = scene.create_object("Levels");
    rig.selector->Levels.emplace_back(build_city_level(scene, levels, row, rig, content));
}

void build_city_scene(engine::Scene& scene, int number, const SceneContent& content) {
    build_city_scene(scene, city_row(number), content);
}

void prefetch_city_district() { content::prefetch_city(content::city_seed); }

}  // namespace game
