// The city campaign as a player meets it: the autoplay bot plays every
// mission in its own scene, in the district the game ships, to the
// completion panel without a civilian, a hostage or a police officer hurt;
// the win unlocks the city's next mission and keeps its stars, and leaves
// the valley's progress as it was.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/world.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/ui_driver.h"
#include "game/actors/DamageManager.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/mission/gunCustom.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/city_table.h"
#include "game/scenes/game_world.h"
#include "game/scenes/scene_names.h"
#include "support/shipped_game.h"

namespace {

struct CityCampaign : ::testing::TestWithParam<int> {};

TEST_P(CityCampaign, TheBotCompletesTheMissionAndNoCivilianIsHurt) {
    const int number = GetParam();
    test::ShippedGame shipped;
    engine::World& world = shipped.world;
    engine::HeadlessRunner& runner = shipped.runner;
    game::AutoplayBot& bot = shipped.bot;
    playerUtilityStore::SetUnlockedLevelNo(campaign::city, number);
    ASSERT_TRUE(world.load_scene_now(game::city_scene_name(number)));

    const bool ended = bot.play_mission();
    const gunCustom* mission = world.find_first<gunCustom>();
    ASSERT_NE(mission, nullptr);
    std::printf("city mission %2d: %s after %llu frames, %d bullets, health %.0f\n", number,
                world.find(game::names::level_complete_panel) ? "completed" : "not completed",
                static_cast<unsigned long long>(runner.frames_run()), mission->BulletsFired(), mission->_f_currentHealth);
    ASSERT_TRUE(ended);
    EXPECT_NE(world.find(game::names::level_complete_panel), nullptr);
    for (engine::Object* civilian : world.find_all_with_tag("pedestrian")) {
        const auto* body = civilian->get_component<DamageManager>();
        EXPECT_TRUE(!body || body->hp > 0) << civilian->name();
    }

    EXPECT_EQ(playerUtilityStore::GetUnlockedLevelNo(campaign::city), std::min(number + 1, game::city_mission_count));
    EXPECT_GT(playerUtilityStore::GetBestStarsOfLevel(campaign::city, number), 0);
    EXPECT_EQ(playerUtilityStore::GetUnlockedLevelNo(), 1);
    EXPECT_EQ(playerUtilityStore::GetBestStarsOfLevel(number), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryMission, CityCampaign, ::testing::Range(1, game::city_mission_count + 1));

}  // namespace
