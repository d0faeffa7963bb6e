// Whole shots in the real level scene, played the way a player does: drag
// the look pad onto the target, press fire, watch the bullet camera and the
// result.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/actors/DamageManager.h"
#include "game/actors/Hit_Body.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/terrain_collider.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/scenes/level_table.h"
#include "game/rifle/HitMarker.h"
#include "engine/prefs/scoped_prefs.h"
#include "game/scenes/scene_names.h"
#include "support/shipped_game.h"
#include "support/level_fixture.h"

namespace {

struct Shot : test::LevelFixture {
    game::AutoplayBot bot{ui};
    engine::Object* target() { return world.find_with_tag("Enemy"); }
};

TEST_F(Shot, TheFinalKillIsFollowedInSlowMotionAndCompletesTheMission) {
    load_level(4);  // one ankylosaurus to kill
    // The target, moved to stand 300 units ahead of the sniper.
    target()->transform().set_position({0.0f, 0.0f, 300.0f});
    ASSERT_TRUE(bot.close_briefing());
    engine::Object* zone = bot.nearest_target_zone();
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(bot.aim_at(*zone));

    std::vector<float> scales;
    runner.set_input_script([&](engine::Input&, std::uint64_t) { scales.push_back(world.clock().time_scale()); });
    ASSERT_TRUE(bot.fire());
    auto* body = target()->get_component<DamageManager>();
    ASSERT_GT(seconds_until([&] { return body->hp <= 0; }, 120.0), 0.0);
    EXPECT_EQ(mission->EnimiesKilledThisLevel, 1);
    EXPECT_GT(seconds_until([&] { return active(game::names::level_complete_panel); }, 30.0), 0.0);
    const float slowest = *std::min_element(scales.begin(), scales.end());
    EXPECT_NEAR(slowest, 0.03f, 0.005f);
    // 0.05 at the detection, down to 0.03 on the last stretch, 0.1 at the hit.
    const auto detected = std::find(scales.begin(), scales.end(), 0.05f);
    ASSERT_NE(detected, scales.end());
    const auto approach = std::find_if(detected, scales.end(), [](float s) { return std::abs(s - 0.03f) < 1e-4f; });
    ASSERT_NE(approach, scales.end());
    EXPECT_NE(std::find_if(approach, scales.end(), [](float s) { return std::abs(s - 0.1f) < 1e-4f; }), scales.end());
    runner.run_seconds(3.0);
    EXPECT_NEAR(world.clock().time_scale(), 1.0f, 0.05f);
    runner.set_input_script({});
}

TEST_F(Shot, AShotThatLeavesTargetsStandingKeepsNormalTime) {
    load_level(2);  // two velociraptors to kill
    ASSERT_TRUE(bot.close_briefing());
    engine::Object* zone = bot.nearest_target_zone();
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(bot.aim_at(*zone));
    float slowest = 1.0f;
    runner.set_input_script([&](engine::Input&, std::uint64_t) { slowest = std::min(slowest, world.clock().time_scale()); });
    ASSERT_TRUE(bot.fire());
    runner.run_seconds(5.0);
    runner.set_input_script({});
    EXPECT_EQ(mission->EnimiesKilledThisLevel, 1);
    EXPECT_FLOAT_EQ(slowest, 1.0f);
    EXPECT_FALSE(active(game::names::level_complete_panel));
}

// With one kill left, the corpse of the first kill under the crosshair is no
// last kill: the shot is seen through the scope at normal speed (staged as the
// final kill, its bullet camera would wait for a death that never comes).
TEST_F(Shot, AShotAtTheCorpseOfAnEarlierKillIsNotStagedAsTheLastKill) {
    load_level(2);  // two velociraptors to kill
    ASSERT_TRUE(bot.close_briefing());
    engine::Object* zone = bot.nearest_target_zone();
    ASSERT_NE(zone, nullptr);
    const engine::Handle<engine::Object> first(*zone);
    const engine::Handle<DamageManager> corpse = zone->get_component<Hit_Body>()->damageManage;
    ASSERT_TRUE(bot.aim_at(*first));
    ASSERT_TRUE(bot.fire());
    ASSERT_GT(seconds_until([&] { return corpse->isDead; }, 10.0), 0.0);
    // The body lies still and the rifle is ready again.
    ASSERT_GT(seconds_until([&] { return active(game::names::shoot_button) && active(game::names::in_game_panel); }, 10.0), 0.0);
    runner.run_seconds(3.0);

    engine::LogCapture log;
    ASSERT_TRUE(bot.aim_at(*first));
    float slowest = 1.0f;
    runner.set_input_script([&](engine::Input&, std::uint64_t) { slowest = std::min(slowest, world.clock().time_scale()); });
    ASSERT_TRUE(bot.fire());
    runner.run_seconds(5.0);
    runner.set_input_script({});
    EXPECT_FALSE(log.contains("yei final goli thi"));
    EXPECT_FLOAT_EQ(slowest, 1.0f);
    EXPECT_TRUE(world.find("FPSCamera")->get_component<engine::Camera>()->enabled());
    EXPECT_TRUE(active(game::names::in_game_panel));
    EXPECT_EQ(mission->EnimiesKilledThisLevel, 1);
}

TEST_F(Shot, AHitOnAnAnimalFlashesTheScopesHitMarkerAndLeavesBlood) {
    load_level(2);  // an ordinary shot: the view stays the scope's
    ASSERT_TRUE(bot.close_briefing());
    engine::Object* zone = bot.nearest_target_zone();
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(bot.aim_at(*zone));
    const HitMarker* marker = world.find_first<HitMarker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->Showing());
    ASSERT_TRUE(bot.fire());
    const double shown = seconds_until([&] { return marker->Showing(); }, 2.0);
    ASSERT_GE(shown, 0.0);
    EXPECT_NE(world.find("BloodImpact(Clone)"), nullptr);
    EXPECT_GT(seconds_until([&] { return !marker->Showing(); }, 1.0), 0.2);
}

TEST_F(Shot, ShootingTheWrongDinosaurFailsTheMission) {
    load_level(1);
    ASSERT_TRUE(bot.close_briefing());
    engine::Object* wrong = world.find_with_tag("pedestrian");
    ASSERT_NE(wrong, nullptr);
    auto* zone = wrong->get_component_in_children<Hit_Body>();
    ASSERT_TRUE(bot.aim_at(zone->object()));
    ASSERT_TRUE(bot.fire());
    ASSERT_GT(seconds_until([&] { return active(game::names::level_failed_panel); }, 30.0), 0.0);
    EXPECT_EQ(mission->_t_YouKilledCivilian->text, "You Killed The Wrong Dinosaur");
}

TEST_F(Shot, TheBotPlaysLevelOneFromTheBriefingToTheCompletionPanel) {
    load_level(1);
    EXPECT_TRUE(bot.play_mission());
    EXPECT_TRUE(active(game::names::level_complete_panel));
    EXPECT_EQ(playerUtilityStore::GetUnlockedLevelNo(), 2);
}

}  // namespace

namespace {

// The level as the game ships it: the valley's terrain, trees and the hide,
// the dinosaur models; only the music is left out.
TEST(ShotInTheValley, TheBotPlaysLevelOneToTheCompletionPanel) {
    test::ShippedGame shipped;
    engine::World& world = shipped.world;
    engine::HeadlessRunner& runner = shipped.runner;
    game::AutoplayBot& bot = shipped.bot;
    playerUtilityStore::SetCurrentSelectedLevelNo(1);
    engine::LogCapture log;
    ASSERT_TRUE(world.load_scene_now(1));
    runner.frame();
    // The player stands on the hide's deck, the animals on the valley floor.
    EXPECT_GT(world.find("Player")->transform().position().y, 24.0f);
    EXPECT_NE(world.find("Terrain"), nullptr);
    EXPECT_EQ(world.find("Ground"), nullptr);
    // ...and so do the waypoints they wander to.
    const game::LevelRow& row = game::level_row(1);
    std::size_t grounded = 0;
    std::size_t expected = row.animals.size();
    for (const game::Animal& animal : row.animals) expected += animal.waypoints.size();
    auto* physics = engine::PhysicsSystem::of(world);
    for (const char* tag : {"Enemy", "pedestrian", "WayPoints"})
        for (const engine::Object* on_ground : world.find_all_with_tag(tag)) {
            const engine::Vec3 p = on_ground->transform().position();
            for (const auto& hit : physics->raycast_all(p + engine::Vec3(0.0f, 200.0f, 0.0f), -engine::math::up, 400.0f))
                if (dynamic_cast<const engine::TerrainCollider*>(hit.collider.get())) {
                    EXPECT_NEAR(hit.point.y, p.y, 0.3f) << on_ground->name();
                    ++grounded;
                }
        }
    EXPECT_EQ(grounded, expected);
    EXPECT_TRUE(bot.play_mission());
    EXPECT_NE(world.find(game::names::level_complete_panel), nullptr);
    // The game's chatter aside, a whole mission writes no error and no warning.
    for (const engine::LogLine& line : log.lines())
        if (line.channel == engine::LogChannel::engine && line.level != engine::LogLevel::info) ADD_FAILURE() << line.text;
}

}  // namespace
