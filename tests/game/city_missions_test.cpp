// The city's ten missions as a player meets them, each in its own scene:
// every scene is fully wired and plays its row (the objective typed, the
// sniper on his roof, as many targets as the kill target), every row's
// people keep to the street and out of each other's waypoint volumes, a row
// that names what the district or the group table does not know is
// reported while the mission still plays, and each mission can be lost the
// way its text says: the criminals get away, the bomb goes off, the
// criminals meet, a hostage or a passer-by is shot, the last gunman fires
// back.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/core/wiring.h"
#include "engine/core/world.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/ui_driver.h"
#include "engine/services/ad_recorder.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/services.h"
#include "engine/ui/text.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Enemy.h"
#include "game/frontend/buttonManager.h"
#include "game/mission/AutoType.h"
#include "game/mission/LevelManager.h"
#include "game/mission/gunCustom.h"
#include "game/scenes/city_scene.h"
#include "game/scenes/city_table.h"
#include "game/scenes/game_world.h"
#include "game/scenes/scene_names.h"
#include "support/level_fixture.h"

namespace {

using engine::Object;
using engine::Vec3;

// The level fixture's world, with the district built.
struct CityMission : test::LevelFixture {
    CityMission() : LevelFixture({.landscape = true, .models = true, .sounds = false}) {}

    void open(int number) {
        ASSERT_TRUE(world.load_scene_now(game::city_scene_name(number)));
        mission = world.find_first<gunCustom>();
        ASSERT_NE(mission, nullptr);
        runner.frame();
    }
    void open(const game::CityRow& row) {
        world.load_scene_now(game::city_scene_name(row.number),
                             [&](engine::Scene& s) { game::build_city_scene(s, row, content); },
                             world.scenes().index_of(game::city_scene_name(row.number)));
        mission = world.find_first<gunCustom>();
        ASSERT_NE(mission, nullptr);
        runner.frame();
    }
    bool failed() const { return world.find(game::names::level_failed_panel) != nullptr; }
    bool completed() const { return world.find(game::names::level_complete_panel) != nullptr; }
    std::string text_of(const char* name) const {
        const Object* o = world.find(name);
        const auto* t = o ? o->get_component<engine::Text>() : nullptr;
        return t && t->enabled() ? t->text : "";
    }
    std::vector<Object*> targets() const {
        std::vector<Object*> out;
        for (Object* o : world.find_all_with_tag("Enemy"))
            if (o->get_component<DamageManager>()) out.push_back(o);
        return out;
    }
    Object& person(const std::string& name) {
        Object* found = world.find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    void kill(Object& body) { body.get_component<DamageManager>()->ApplyDamage(100, Vec3(0.0f), 60.0f, 0); }
    // Runs until `done` (at most `seconds` of game time).
    bool run_until(const std::function<bool()>& done, float seconds) {
        return runner.run_until(done, static_cast<int>(seconds * 60.0f));
    }
};

std::vector<std::string> gaps_of(const engine::Scene& scene) {
    std::vector<std::string> lines;
    for (const engine::WiringGap& gap : engine::check_wiring(scene)) lines.push_back(engine::describe(gap));
    return lines;
}

TEST_F(CityMission, EverySceneIsWiredAndPlaysItsRowFromTheRoof) {
    for (const game::CityRow& row : game::city_table()) {
        SCOPED_TRACE("mission " + std::to_string(row.number));
        open(row.number);
        for (const std::string& gap : gaps_of(world.scene())) ADD_FAILURE() << gap;
        const auto* level = world.find_first<LevelManager>();
        EXPECT_EQ(level->_i_CurrentLevelNo, row.number);
        EXPECT_EQ(level->_campaign, campaign::city);
        EXPECT_EQ(mission->_f_NoOfEnimiesToKillThisLevel, static_cast<float>(row.kills));
        EXPECT_EQ(mission->_i_availableBullets, row.bullets);
        EXPECT_EQ(mission->_f_ThisLevelgivenTime, row.time);
        EXPECT_EQ(world.find_first<AutoType>()->story, row.objective);
        // As many targets as the kill target, each a body the rifle can bring down.
        EXPECT_EQ(static_cast<int>(targets().size()), row.kills);
        EXPECT_EQ(row.target_count(), row.kills);
        const Vec3 roof = game::city_plan().roof(row.roof)->position;
        const Vec3 player = world.find("Player")->transform().position();
        EXPECT_LT(glm::distance(Vec3(player.x, 0.0f, player.z), Vec3(roof.x, 0.0f, roof.z)), 0.5f);
        EXPECT_NEAR(player.y, roof.y, 0.6f);
        EXPECT_NE(world.find("City"), nullptr);
    }
}

// The rows themselves: every mission's text is the one the menu carries for
// it (the second to the tenth as the game's menu has always described them),
// its people stand and walk on the street, and no group's waypoint volumes lie
// where another group's people pass (a walker counts any volume it brushes).
TEST(CityRows, TextsTargetsAndRoutesHoldTogether) {
    const buttonManager defaults;
    const std::string* menu_texts[] = {nullptr,
                                       &defaults.L_2_description,
                                       &defaults.L_3_description,
                                       &defaults.L_4_description,
                                       &defaults.L_5_description,
                                       &defaults.L_6_description,
                                       &defaults.L_7_description,
                                       &defaults.L_8_description,
                                       &defaults.L_9_description,
                                       &defaults.L_10_description};
    const content::CityPlan& plan = game::city_plan();
    ASSERT_EQ(game::city_table().size(), 10u);
    for (const game::CityRow& row : game::city_table()) {
        SCOPED_TRACE("mission " + std::to_string(row.number));
        EXPECT_EQ(&row, &game::city_row(row.number));
        if (const std::string* text = menu_texts[row.number - 1]) {
            EXPECT_EQ(row.objective, *text);
        }
        EXPECT_FALSE(row.objective.empty());
        EXPECT_EQ(row.target_count(), row.kills);
        EXPECT_GT(row.bullets, row.kills);
        EXPECT_NE(plan.roof(row.roof), nullptr) << row.roof;
        for (const game::CityGetaway& way : row.getaways) EXPECT_TRUE(plan.walkable(way.at.x, way.at.z));
        // Waypoint volumes: every route point a walker or a scripted mover counts.
        struct Volume {
            std::string group;
            Vec3 at;
        };
        std::vector<Volume> volumes;
        for (const game::CityActorGroup& g : row.groups) {
            for (const Vec3& p : g.points) EXPECT_TRUE(plan.walkable(p.x, p.z)) << g.name;
            for (const auto& route : g.routes)
                for (std::size_t i = 0; i < route.size(); ++i) {
                    EXPECT_TRUE(plan.walkable(route[i].x, route[i].z)) << g.name;
                    volumes.push_back({g.name, route[i]});
                }
        }
        for (const Volume& a : volumes)
            for (const Volume& b : volumes) {
                if (a.group == b.group) continue;
                EXPECT_GT(glm::distance(a.at, b.at), 2.5f) << a.group << " and " << b.group << " meet at " << a.at.x
                                                           << ", " << a.at.z;
            }
        // Whoever stands where the mission happens is in sight of the roof,
        // head and shoulders over everything between (the escape zone lies
        // out of sight at the district's edge, as a getaway should).
        const Vec3 eye = plan.roof(row.roof)->position + Vec3(0.0f, 1.5f, 0.0f);
        for (const game::CityActorGroup& g : row.groups) {
            if (g.kind == "escape_zone") continue;
            for (const Vec3& p : g.points)
                EXPECT_TRUE(plan.line_of_sight(eye, p + Vec3(0.0f, 1.5f, 0.0f))) << g.name << " at " << p.x << ", " << p.z;
        }
        for (const std::string& name : row.last_stand)
            EXPECT_TRUE(std::any_of(row.groups.begin(), row.groups.end(),
                                    [&](const game::CityActorGroup& g) { return g.name == name; }))
                << name;
    }
}

TEST_F(CityMission, ARowNamingWhatTheDistrictDoesNotKnowIsReportedAndTheMissionStillPlays) {
    game::CityRow row = game::city_row(4);
    row.roof = "roof_on_the_moon";
    row.groups.front().points = {{-62.0f, 0.0f, -60.0f}};  // inside a building of the sniper's row
    game::CityActorGroup ghost;
    ghost.kind = "ghosts";
    ghost.name = "Ghosts";
    ghost.points = {{0.0f, 0.0f, 10.0f}};
    row.groups.push_back(ghost);
    row.getaways.push_back({{-62.0f, 0.0f, -55.0f}, 2.0f});
    row.last_stand = {"Nobody"};
    open(row);
    const std::vector<std::string> gaps = gaps_of(world.scene());
    for (const char* problem : {"no roof 'roof_on_the_moon'", "group 'Snatcher' stands at (-62, -60), off the street",
                                "unknown kind 'ghosts'", "the getaway at (-62, -55) is off the street",
                                "the last stand names no group 'Nobody'"})
        EXPECT_TRUE(std::any_of(gaps.begin(), gaps.end(),
                                [&](const std::string& g) { return g.find("Level4") != std::string::npos &&
                                                                   g.find(problem) != std::string::npos; }))
            << problem;
    // What is valid is built: the businessman and the onlookers stand, the sniper is on a roof.
    EXPECT_NE(world.find("BusinessMan 1"), nullptr);
    EXPECT_EQ(world.find("Snatcher 1"), nullptr);
    EXPECT_GT(world.find("Player")->transform().position().y, 20.0f);
}

// How each mission is lost, as its text says.
TEST_F(CityMission, TheRunawayReachingTheWestEndFailsMissionOne) {
    open(1);
    ASSERT_TRUE(run_until([&] { return failed(); }, 130.0f));
    EXPECT_EQ(text_of("FailCauseText"), "The Criminal Got Away");
    EXPECT_LT(glm::distance(person("Runner 1").transform().position(), *game::city_plan().point("west_exit")), 6.0f);
}

TEST_F(CityMission, OnMissionThreeTheFirstRobberAwayVanishesAndTheSecondFailsIt) {
    open(3);
    ASSERT_TRUE(run_until([&] { return world.find_all_with_tag("Enemy").size() < 2; }, 130.0f));
    EXPECT_FALSE(failed()) << "one got away: the other may still be stopped";
    ASSERT_TRUE(run_until([&] { return failed(); }, 30.0f));
    EXPECT_EQ(text_of("FailCauseText"), "The Criminals Got Away");
}

TEST_F(CityMission, ShootingTheHostageFailsTheMissionWithTheCivilianLine) {
    struct Case {
        int mission;
        const char* hostage;
    };
    for (const Case c : {Case{4, "BusinessMan 1"}, Case{5, "Hostage"}, Case{5, "Police 2"}, Case{8, "Pedestrian 1"}}) {
        SCOPED_TRACE(std::to_string(c.mission) + " " + c.hostage);
        open(c.mission);
        kill(person(c.hostage));
        ASSERT_TRUE(run_until([&] { return failed(); }, 3.0f));
        EXPECT_EQ(text_of(game::names::fail_reason_text), "You Killed A Civilian");
    }
}

TEST_F(CityMission, TheDealersWalkingOffWithTheBagFailMissionSix) {
    open(6);
    ASSERT_TRUE(run_until([&] { return failed(); }, 120.0f));
    EXPECT_EQ(text_of("FailCauseText"), "The Dealers Got Away");
    const Vec3 supplier = person("DrugSupplier").transform().position();
    const Vec3 receiver = person("DrugReciver").transform().position();
    const bool one_at_a_getaway =
        std::any_of(game::city_row(6).getaways.begin(), game::city_row(6).getaways.end(), [&](const game::CityGetaway& g) {
            return glm::distance(g.at, supplier) < g.radius + 1.5f || glm::distance(g.at, receiver) < g.radius + 1.5f;
        });
    EXPECT_TRUE(one_at_a_getaway);
}

TEST_F(CityMission, TheBomberReachingTheCrowdBlowsUpAndFailsMissionSeven) {
    open(7);
    ASSERT_TRUE(run_until([&] { return failed(); }, 100.0f));
    EXPECT_EQ(text_of("FailCauseText"), "The Bomb Went Off In The Park");
    EXPECT_EQ(world.find("CH FILE 2 Bobmer"), nullptr) << "the bomber went with his bomb";
}

TEST_F(CityMission, TheCriminalsMeetingFailsMissionNineAndKillingOneSendsTheOtherRunning) {
    open(9);
    ASSERT_TRUE(run_until([&] { return failed(); }, 110.0f));
    EXPECT_EQ(text_of("FailCauseText"), "The Criminals Met");

    open(9);
    runner.run_frames(120);
    kill(person("CH FILE 1 Bobmer"));
    runner.run_frames(5);
    EXPECT_TRUE(person("CH FILE 2 Bobmer").get_component<engine::AnimationController>()->get_bool("RunNow"));
    ASSERT_TRUE(run_until([&] { return failed(); }, 60.0f));
    EXPECT_EQ(text_of("FailCauseText"), "The Criminals Met");
}

TEST_F(CityMission, TheLastOfTheGangStandingFiresBackAndWearsTheHealthDown) {
    open(10);
    ASSERT_TRUE(run_until([&] { return world.find(game::names::ok_brief_button) != nullptr; }, 10.0f));
    ASSERT_TRUE(ui.tap(game::names::ok_brief_button));
    const std::vector<Object*> gang = targets();
    ASSERT_EQ(gang.size(), 4u);
    for (std::size_t i = 0; i + 1 < gang.size(); ++i) kill(*gang[i]);
    runner.run_frames(5);
    EXPECT_EQ(mission->EnimiesKilledThisLevel, 3);
    EXPECT_LT(mission->_f_currentHealth, 100.0f) << "the last one turned on the sniper";
    EXPECT_LE(mission->_f_currentHealth, 50.0f);
    // Killing him in time completes the mission; the drain stops.
    kill(*gang.back());
    ASSERT_TRUE(run_until([&] { return completed(); }, 5.0f));
    const float health = mission->_f_currentHealth;
    runner.run_frames(60 * 8);
    EXPECT_EQ(mission->_f_currentHealth, health);
}

}  // namespace
