// The whole campaign as a player meets it: the autoplay bot plays every level
// in the valley the game ships, with its animals walking, through the scope,
// to the completion panel; the final kill's bullet camera is measured.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/world.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/render/camera.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/ui_driver.h"
#include "game/actors/DamageManager.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/mission/gunCustom.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/game_world.h"
#include "game/scenes/scene_names.h"
#include "support/shipped_game.h"

namespace {

struct Campaign : ::testing::TestWithParam<int> {};

TEST_P(Campaign, TheBotCompletesTheLevelAndTheKillShotIsWorthWatching) {
    const int level = GetParam();
    test::ShippedGame shipped;
    engine::World& world = shipped.world;
    engine::HeadlessRunner& runner = shipped.runner;
    game::AutoplayBot& bot = shipped.bot;
    playerUtilityStore::SetCurrentSelectedLevelNo(level);
    ASSERT_TRUE(world.load_scene_now(1));

    // The bullet camera's time on screen from the shot to the impact: real
    // time from when the scope's camera goes off to when the target is hit.
    double camera_seconds = 0.0;
    double to_impact = 0.0;
    long long health = 0;
    runner.set_input_script([&](engine::Input&, std::uint64_t) {
        const engine::Object* scope = world.find("FPSCamera");
        const auto* camera = scope ? scope->get_component<engine::Camera>() : nullptr;
        const bool bullet_view = camera && !camera->enabled();
        camera_seconds = bullet_view ? camera_seconds + runner.real_step() : 0.0;
        long long now = 0;
        for (engine::Object* target : world.find_all_with_tag("Enemy"))
            if (const auto* body = target->get_component<DamageManager>()) now += std::max(body->hp, 0);
        if (now < health && bullet_view) to_impact = camera_seconds;
        health = now;
    });
    const bool ended = bot.play_mission();
    runner.set_input_script({});
    const gunCustom* mission = world.find_first<gunCustom>();
    // The bullet counter runs one ahead of the bullets fired.
    const int bullets = mission ? mission->_i_ShootedBullets - 1 : 0;
    std::printf("level %2d: %s after %llu frames, %d bullets, bullet camera %.1f s from the shot to the impact\n",
                level, world.find(game::names::level_complete_panel) ? "completed" : "not completed",
                static_cast<unsigned long long>(runner.frames_run()), bullets, to_impact);
    ASSERT_TRUE(ended);
    EXPECT_NE(world.find(game::names::level_complete_panel), nullptr) << "level " << level;
    // The kill shot rides the bullet for a few seconds, not a quarter of a minute.
    if (to_impact > 0.0) {
        EXPECT_GE(to_impact, 2.0) << "level " << level;
        EXPECT_LE(to_impact, 4.0) << "level " << level;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Campaign, ::testing::Range(1, 16));

}  // namespace


namespace {

// In the valley the game ships: a wounded raptor charges up the sniper's
// hill, reaches the hide and its bite wears the player's health away.
TEST(ValleyCharge, AWoundedCarnivoreChargesUpTheHillAndBitesThePlayer) {
    test::ShippedGame shipped;
    engine::World& world = shipped.world;
    engine::HeadlessRunner& runner = shipped.runner;
    engine::UiDriver& ui = shipped.ui;
    playerUtilityStore::SetCurrentSelectedLevelNo(1);
    ASSERT_TRUE(world.load_scene_now(1));
    ASSERT_TRUE(runner.run_until([&] { return world.find(game::names::ok_brief_button) != nullptr; }, 1200));
    ASSERT_TRUE(ui.tap(game::names::ok_brief_button));
    const gunCustom* mission = world.find_first<gunCustom>();
    engine::Object* raptor = world.find_with_tag("Enemy");
    ASSERT_NE(raptor, nullptr);
    auto* body = raptor->get_component<DamageManager>();
    body->hp = 200;  // it must live through the wound to charge
    body->ApplyDamage(50, {}, 150.0f, 0);
    const engine::Vec3 hide = world.find("Player")->transform().position();
    ASSERT_TRUE(runner.run_until([&] { return mission->_f_currentHealth < 100.0f; }, 60 * 60))
        << "still " << glm::distance(raptor->transform().position(), hide) << " m from the player";
}

}  // namespace
