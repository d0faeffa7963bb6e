// Missions played through the real level scene: briefing, bullets, timer,
// health, completion, failure, pause and leaving the level.

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/actors/Enemy_dino.h"
#include "game/ads/AdsMaster.h"
#include "game/ads/AdsWrapper.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/frontend/PanelManager.h"
#include "game/mission/LevelManager.h"
#include "game/mission/LevelSelector.h"
#include "game/scenes/level_table.h"
#include "game/scenes/scene_names.h"
#include "support/level_fixture.h"
#include "tests/support/completion_crash.h"
#include "tests/support/faulty_vfs.h"
#include "tests/support/prefs_files.h"

namespace {

using test::LevelFixture;

// Gives the text of the named object, or "<inactive>" when the world finds none, so a comparison
// against a missing label fails with a readable value instead of following a null pointer. The
// name has to belong to an object that carries a Text component, because that pointer is used
// unchecked.
std::string text_of(engine::World& world, const char* name) {
    engine::Object* o = world.find(name);
    return o ? o->get_component<engine::Text>()->text : std::string("<inactive>");
}

struct Mission : LevelFixture {
    // Waits out the typed briefing, then taps OK, which is what starts the timer. The wait must
    // come back above zero, so call this while the OK button is still hidden. An ASSERT that fails
    // here leaves only this helper, not the calling test.
    void start_play() {
        ASSERT_GT(seconds_until([&] { return active(game::names::ok_brief_button); }), 0.0);
        ASSERT_TRUE(ui.tap(game::names::ok_brief_button));
    }
};

TEST_F(Mission, BriefingTypesTheObjectiveThenRevealsOkWhichStartsTheTimer) {
    load_level(13);
    EXPECT_TRUE(active(game::names::briefing_panel));
    EXPECT_FALSE(active(game::names::ok_brief_button));
    EXPECT_FALSE(ui.tap(game::names::ok_brief_button));  // hidden until the text is complete
    std::string shown_when_ok;
    // The text is copied in the same check that first sees the button, so the comparison below is
    // about the moment of the reveal and not some later frame.
    const double took = seconds_until([&] {
        if (!active(game::names::ok_brief_button)) return false;
        shown_when_ok = text_of(world, game::names::brief_text);
        return true;
    });
    EXPECT_EQ(shown_when_ok, "Kill The Spinosaurus ");
    // The trailing space is typed like any other character: 4 + 1 + 3 + 1 + 11 + 1 = 21.
    EXPECT_EQ(shown_when_ok.size(), 21u);
    // At 0.05 s per character this is 1.05 s. The tolerance is smaller than one character step, so
    // typing one character too many or too few fails.
    EXPECT_NEAR(took, 21 * 0.05, 0.04);

    ASSERT_TRUE(ui.tap(game::names::ok_brief_button));
    EXPECT_TRUE(active(game::names::in_game_panel));
    EXPECT_FALSE(active(game::names::briefing_panel));
    EXPECT_TRUE(mission->has_routine("ShowRemainingTime"));
}

TEST_F(Mission, BriefingOfLevelThreeKeepsTheSpaceAfterTheLineBreak) {
    load_level(3);
    seconds_until([&] { return active(game::names::ok_brief_button); });
    EXPECT_EQ(text_of(world, game::names::brief_text), "Shoot a Ankylosaurus\n And Aim For The Head");
}

TEST_F(Mission, BulletCounterDisablesFireOnTheLastBulletAndFailsLater) {
    // The hook changes the mission before its first label is written, which is why the counter
    // already reads "0/3" below. The label counts shots fired against the total, not bullets left.
    load_level(1, [](gunCustom& m) { m._i_availableBullets = 3; });
    EXPECT_EQ(mission->_t_availableAndShootBullets->text, "0/3");
    std::vector<std::string> shown;
    for (int shot = 0; shot < 3; ++shot) {
        mission->ShowRemainingBullets();
        shown.push_back(mission->_t_availableAndShootBullets->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    // The button goes dead with the last shot itself, while the failure panel follows only 2.5 s
    // later.
    EXPECT_FALSE(mission->_btn_shootButton->interactable);
    EXPECT_NEAR(mission->_img_RemainingBullets->fill_amount(), 0.0f, 1e-6f);
    const double took = seconds_until([&] { return active(game::names::level_failed_panel); });
    EXPECT_NEAR(took, 2.5, 0.05);
    EXPECT_TRUE(events.find("Level Failed : 1"));
}

TEST_F(Mission, AnOpenCompletionPanelPreventsTheOutOfBulletsFailure) {
    load_level(1, [](gunCustom& m) { m._i_availableBullets = 1; });
    mission->ShowRemainingBullets();
    mission->OpenLevelCompletedScreen();
    // Three seconds outlast the 2.5 s delay of the out-of-bullets failure, so a failure that was
    // still pending would have shown by now.
    runner.run_seconds(3.0);
    EXPECT_TRUE(active(game::names::level_complete_panel));
    EXPECT_FALSE(active(game::names::level_failed_panel));
}

// The bar is measured against eight bullets, not against the level's own supply: 10 and 8 left
// both give 1.0, and 7 left gives 7 / 8 = 0.875.
TEST_F(Mission, BulletImageIsFullAtEightOrMoreLeft) {
    load_level(1, [](gunCustom& m) { m._i_availableBullets = 10; });
    EXPECT_FLOAT_EQ(mission->_img_RemainingBullets->fill_amount(), 1.0f);  // 10 left
    mission->ShowRemainingBullets();
    mission->ShowRemainingBullets();
    EXPECT_FLOAT_EQ(mission->_img_RemainingBullets->fill_amount(), 1.0f);  // 8 left
    mission->ShowRemainingBullets();
    EXPECT_FLOAT_EQ(mission->_img_RemainingBullets->fill_amount(), 0.875f);  // 7 left
}

TEST_F(Mission, TimerCountsDownInMinutesAndSecondsAndFailsAtZero) {
    // 125 s is 02 : 05, so one second of play shows 02 : 04 and two show 02 : 03.
    load_level(2, [](gunCustom& m) { m._f_ThisLevelgivenTime = 125.0f; });
    start_play();
    runner.run_seconds(1.0);
    EXPECT_EQ(text_of(world, game::names::timer_text), "02 : 04");
    runner.run_seconds(1.0);
    EXPECT_EQ(text_of(world, game::names::timer_text), "02 : 03");
    // Two of the 125 seconds are already played, which leaves 123. The wait is given 200 so that
    // it can last that long.
    const double took = seconds_until([&] { return active(game::names::level_failed_panel); }, 200.0);
    EXPECT_NEAR(took, 123.0, 0.1);
    EXPECT_EQ(mission->_t_Timmer->text, "00 : 00");
}

TEST_F(Mission, OneHealthChainDropsHealthAtOnceAndFailsFiveSecondsLater) {
    load_level(1);
    start_play();
    mission->StartDecreasingHwealthNow();
    // Only a range is checked for the first loss: it takes at least half of the health but never
    // all of it, so one loss alone cannot end the mission.
    EXPECT_GE(mission->_f_currentHealth, 1.0f);
    EXPECT_LE(mission->_f_currentHealth, 50.0f);
    // The bar is health over 100, so a health of 40 would fill it to 0.4.
    EXPECT_NEAR(mission->_img_healthBar->fill_amount(), mission->_f_currentHealth / 100.0f, 1e-5f);
    EXPECT_FALSE(active(game::names::level_failed_panel));
    const double took = seconds_until([&] { return active(game::names::level_failed_panel); });
    EXPECT_NEAR(took, 5.0, 0.05);
    EXPECT_TRUE(mission->isDead);
    EXPECT_FALSE(mission->has_routine("DecreaseHealth"));
}

TEST_F(Mission, TwoHealthChainsFailAtTheSecondLoss) {
    load_level(1);
    start_play();
    mission->StartDecreasingHwealthNow();
    runner.run_seconds(1.0);
    // The second call comes one second in, well before the first chain's own end at five seconds,
    // and no time runs before the check. The failure must therefore come from this call's
    // immediate loss.
    mission->StartDecreasingHwealthNow();
    EXPECT_TRUE(active(game::names::level_failed_panel));
}

TEST_F(Mission, ReachingTheKillTargetStopsEveryHealthChain) {
    load_level(2);
    start_play();
    mission->StartDecreasingHwealthNow();
    // Two kills are the target of level 2. Reaching it has to end the running chain at once, not
    // when the completion panel opens.
    mission->SetNoOfEnimiesKilledThisLevel(2);
    EXPECT_FALSE(mission->has_routine("DecreaseHealth"));
    // Six seconds go past the five after which a surviving chain would have killed the player.
    runner.run_seconds(6.0);
    EXPECT_TRUE(active(game::names::level_complete_panel));
    EXPECT_FALSE(mission->isDead);
}

TEST_F(Mission, CompletionPaysUnlocksAndReports) {
    playerUtilityStore::SetTotalCoinsYouHave(1200);
    playerUtilityStore::SetUnlockedLevelNo(3);
    load_level(3, [](gunCustom& m) { m._i_WinAmount = 500; });
    start_play();
    mission->SetNoOfEnimiesKilledThisLevel(1);
    // One kill meets the target of level 3, and the panel follows two seconds later. Pay and
    // unlock are read after that wait: 1200 + 500 = 1700, and level 4 opens because level 3 was
    // the highest one unlocked.
    EXPECT_NEAR(seconds_until([&] { return active(game::names::level_complete_panel); }), 2.0, 0.05);
    EXPECT_EQ(playerUtilityStore::GetTotalCoinsYouHave(), 1700);
    EXPECT_EQ(playerUtilityStore::GetUnlockedLevelNo(), 4);
    EXPECT_EQ(text_of(world, game::names::win_amount_text), "500");
    ASSERT_TRUE(events.find("Level Completed : 3"));
    const auto* progression = events.find_last("LevelProgression");
    ASSERT_TRUE(progression);
    ASSERT_TRUE(progression->param("Completed"));
    EXPECT_EQ(std::get<std::string>(*progression->param("Completed")), "Level3");
    // The level selection of the level scene shows level 4 unlocked.
    EXPECT_TRUE(world.find("LevelButton4") == nullptr ||
                world.find("LevelButton4")->get_component<engine::Button>()->interactable);
}

// Adding 500 to the largest int would overflow, so the balance has to stay at the top value. The
// unlock of level 4 must still go through.
TEST_F(Mission, APayoutOnTheLargestBalanceLeavesItThere) {
    constexpr int top = std::numeric_limits<int>::max();
    playerUtilityStore::SetTotalCoinsYouHave(top);
    load_level(3, [](gunCustom& m) { m._i_WinAmount = 500; });
    mission->OpenLevelCompletedScreen();
    EXPECT_EQ(playerUtilityStore::GetTotalCoinsYouHave(), top);
    EXPECT_EQ(playerUtilityStore::GetUnlockedLevelNo(), 4);
}

// The game killed at every single write of a completion, one run each: the
// file afterwards holds the pay, the stars and the unlock, or none of them.
TEST_F(Mission, ACompletionReachesTheDiskWholeOrNotAtAll) {
    load_level(3, [](gunCustom& m) { m._i_WinAmount = 500; });
    // The last argument tells the helper when stars count as earned: a missing value is read as 0
    // and so counts as not earned.
    test::expect_completion_whole_or_not_at_all(
        [&](const std::filesystem::path& file, const std::function<void()>& start_dying) {
            // The store on the file is opened before the dying starts, so the writes that get cut
            // off are those of the completion and its flush, not those of opening.
            engine::ScopedPrefs on_disk(file);
            start_dying();
            mission->OpenLevelCompletedScreen();
            return on_disk.store().flush();
        },
        [](std::optional<long long> stars) { return stars.value_or(0) > 0; });
}

TEST_F(Mission, ReplayingAnEarlierLevelOrTheLastOneUnlocksNothing) {
    // Completing level 2 with 5 unlocked must not pull the unlock back to 3, and completing 15
    // must not push it on to 16.
    for (const auto& [level, unlocked] : {std::pair{2, 5}, std::pair{15, 15}}) {
        playerUtilityStore::SetUnlockedLevelNo(unlocked);
        load_level(level);
        mission->OpenLevelCompletedScreen();
        EXPECT_EQ(playerUtilityStore::GetUnlockedLevelNo(), unlocked) << "level " << level;
    }
}

TEST_F(Mission, KillsPastTheTargetPayTheWinAmountOnce) {
    playerUtilityStore::SetTotalCoinsYouHave(0);
    load_level(2, [](gunCustom& m) { m._i_WinAmount = 600; });
    mission->SetNoOfEnimiesKilledThisLevel(2);
    runner.run_seconds(1.0);
    // This kill lands one second into the two-second wait for the completion. If it began a second
    // completion, the balance would end at 1200 and the event would be counted twice.
    mission->SetNoOfEnimiesKilledThisLevel(3);
    runner.run_seconds(4.0);
    EXPECT_EQ(playerUtilityStore::GetTotalCoinsYouHave(), 600);
    EXPECT_EQ(events.count("Level Completed : 2"), 1u);
}

// Once the kill target is reached the mission is won: a failure reported
// while the completion is on its way (time, health, a wrong animal) shows
// nothing, so no failure ever flashes up before the success.
TEST_F(Mission, AFailureWhileTheCompletionIsOnItsWayShowsNothing) {
    // Both forms of LevelFailed are tried, the plain one and the wrong-target one, each on a
    // freshly loaded level.
    for (const bool wrong_target : {false, true}) {
        SCOPED_TRACE(wrong_target);
        load_level(1);
        start_play();
        mission->SetNoOfEnimiesKilledThisLevel(1);
        runner.run_seconds(1.0);
        if (wrong_target)
            mission->LevelFailed(false);
        else
            mission->LevelFailed();
        bool failure_seen = false;
        // The panel is looked at after every frame, since one that opened and closed again before
        // the end would escape a single final check. The frames also have to outlast the second
        // still left before the completion.
        for (int frame = 0; frame < 70; ++frame) {
            runner.frame();
            failure_seen = failure_seen || active(game::names::level_failed_panel);
        }
        EXPECT_FALSE(failure_seen);
        EXPECT_FALSE(events.find("Level Failed : 1"));
        EXPECT_TRUE(active(game::names::level_complete_panel));
    }
}

TEST_F(Mission, ASecondFailureShowsNothingAgain) {
    // Three seconds of play time run out before the five seconds of the health chain, which puts
    // the two failures in a known order.
    load_level(1, [](gunCustom& m) { m._f_ThisLevelgivenTime = 3.0f; });
    start_play();
    mission->StartDecreasingHwealthNow();
    runner.run_seconds(3.5);  // time runs out first
    ASSERT_TRUE(active(game::names::level_failed_panel));
    runner.run_seconds(3.0);  // then the health chain reaches zero
    // Being dead proves that the chain did run to its end after the first failure, so the single
    // event below is not just a chain that stopped early.
    EXPECT_TRUE(mission->isDead);
    EXPECT_EQ(events.count("Level Failed : 1"), 1u);
    EXPECT_EQ(ad_calls.count(engine::AdOperation::show_interstitial), 0u);  // no ads layer in a bare level
}

TEST_F(Mission, WrongTargetFailureShowsTheReasonWithoutAdsOrEvents) {
    load_level(1);
    start_play();
    mission->LevelFailed(false);
    EXPECT_TRUE(active(game::names::level_failed_panel));
    EXPECT_TRUE(mission->_t_YouKilledCivilian->enabled());
    // Unlike the other failures, a wrong target reports no "Level Failed" event.
    EXPECT_EQ(events.count("Level Failed : 1"), 0u);
    // The in-game panel does not vanish with the failure; it is gone about a second later.
    runner.run_seconds(1.05);
    EXPECT_FALSE(active(game::names::in_game_panel));
}

TEST_F(Mission, PauseFreezesScaledTimeAndFlipsTheActionCameraFlag) {
    load_level(1);
    start_play();
    runner.run_seconds(1.0);
    const std::string before = text_of(world, game::names::timer_text);
    // A chain is started just before the pause so that there is something to freeze. Its first
    // loss is immediate, hence the health is read after this call.
    mission->StartDecreasingHwealthNow();
    const float health = mission->_f_currentHealth;
    ASSERT_TRUE(ui.tap(game::names::pause_button));
    EXPECT_TRUE(active(game::names::pause_panel));
    EXPECT_EQ(world.clock().time_scale(), 0.0f);
    EXPECT_TRUE(mission->_AS_ActionCamera->HaveAnotherTimeSytem);
    // Ten seconds are twice what the chain needs to kill the player, so unchanged health and timer
    // show that both follow scaled time.
    runner.run_seconds(10.0);
    EXPECT_EQ(mission->_t_Timmer->text, before);
    EXPECT_EQ(mission->_f_currentHealth, health);
    EXPECT_FALSE(mission->isDead);
    ASSERT_TRUE(ui.tap(game::names::resume_button));
    EXPECT_EQ(world.clock().time_scale(), 1.0f);
    EXPECT_FALSE(mission->_AS_ActionCamera->HaveAnotherTimeSytem);
    EXPECT_TRUE(active(game::names::in_game_panel));
}

TEST_F(Mission, PauseShowsTheInterstitialThenTheLargeBannerInRealTimeAndResumeHidesIt) {
    // The ad layer starts in the front end and survives into the level.
    world.load_scene_now("front", [](engine::Scene& s) {
        engine::Object& ads = s.create_object("AdsManager");
        ads.add_component<AdsWrapper>();
        ads.add_component<AdsMaster>();
    });
    // One frame runs in the front scene before the level replaces it.
    runner.frame();
    load_level(1);
    start_play();
    // Calls made while loading and starting are dropped, so the counts below belong to the pause
    // alone.
    ad_calls.clear_calls();
    ASSERT_TRUE(ui.tap(game::names::pause_button));
    ASSERT_EQ(ad_calls.count(engine::AdOperation::show_interstitial), 1u);
    const double paused_at = now();
    // Time scale is 0 here, so a wait in scaled time would never end. The banner coming after 0.2
    // s shows that this delay runs in real time.
    ASSERT_GT(seconds_until([&] { return ad_calls.count(engine::AdOperation::show_banner) > 0; }, 2.0), 0.0);
    EXPECT_NEAR(now() - paused_at, 0.2, 0.02);
    // The wait stopped at the first banner, so the last recorded call is the one that showed it.
    const auto& shown = ad_calls.calls().back();
    EXPECT_EQ(shown.slot, engine::BannerSlot::large);
    EXPECT_EQ(shown.size.width, 300);
    EXPECT_EQ(world.clock().time_scale(), 0.0f);
    ASSERT_TRUE(ui.tap(game::names::resume_button));
    EXPECT_EQ(AdsWrapper::Instance()->currentBanner(), CurrentBanner::Nothing);
}

TEST_F(Mission, LeavingForTheMainMenuHandsOverAndLoadsTheFrontEnd) {
    // The counter is static and keeps its value between tests, so only its growth by one is
    // compared.
    const int popups = PanelManager::totalTimePopUps;
    load_level(4);
    mission->MainMenu_Btn();
    EXPECT_EQ(gunCustom::_st_previousDestination, "MainMenu");
    EXPECT_TRUE(PanelManager::IsMainMenu);
    EXPECT_EQ(PanelManager::totalTimePopUps, popups + 1);
    // The handover values are set by the button call itself, but the new scene is active only
    // after the next frame.
    runner.frame();
    EXPECT_EQ(world.scenes().active_name(), "splash");
    // Static state outlives the test, so it is emptied here for those that follow.
    gunCustom::_st_previousDestination.clear();
}

TEST_F(Mission, NextLoadsTheFrontEndForTheGunShopAndRestartReloadsTheLevel) {
    load_level(5);
    mission->NextBtn();
    // False sends the front end to the gun shop instead of the main menu. The flag is static and
    // is put back to true below.
    EXPECT_FALSE(PanelManager::IsMainMenu);
    const auto* next = events.find_last("LevelProgression");
    ASSERT_TRUE(next && next->param("Next"));
    EXPECT_EQ(std::get<std::string>(*next->param("Next")), "Level5");
    runner.frame();
    EXPECT_EQ(world.scenes().active_index(), 0);
    PanelManager::IsMainMenu = true;

    load_level(6);
    mission->Restart_Btn();
    runner.frame();
    EXPECT_EQ(world.scenes().active_index(), 1);
    const auto* restart = events.find_last("LevelProgression");
    ASSERT_TRUE(restart && restart->param("Restart"));
    EXPECT_EQ(std::get<std::string>(*restart->param("Restart")), "Level6");
    // The restarted scene has a new LevelManager, so it is looked up again. It must come up with
    // level 6 once more.
    EXPECT_EQ(world.find_first<LevelManager>()->_i_CurrentLevelNo, 6);
}

TEST_F(Mission, LevelStartPlacesThePlayerAndReportsTheStart) {
    load_level(10);
    EXPECT_TRUE(events.find("Level Start : 10"));
    EXPECT_EQ(world.find_first<LevelManager>()->_i_CurrentLevelNo, 10);
    EXPECT_EQ(mission->_i_availableBullets, 5);
    const engine::Vec3 at = world.find("Player")->transform().position();
    EXPECT_NEAR(at.y, 24.0f, 1e-4f);
    // Equipped rifle 0: the zoom slider runs 0...1.
    EXPECT_FLOAT_EQ(mission->_sli_zoominglsider->max_value, 1.0f);
}

TEST_F(Mission, DebugLevelOverridesTheStoredSelection) {
    playerUtilityStore::SetCurrentSelectedLevelNo(2);
    // The selector is set while the scene is being built, so level 7 is in place before the level
    // is chosen and wins over the stored 2.
    world.load_scene_now("debug", [](engine::Scene& scene) {
        game::build_level_scene(scene);
        auto* selector = scene.find("LevelSelector")->get_component<LevelSelector>();
        selector->ifDebugging = true;
        selector->customLevel = 7;
    });
    EXPECT_EQ(world.find_first<LevelManager>()->_i_CurrentLevelNo, 7);
    ASSERT_NE(world.find("Level7"), nullptr);
    EXPECT_EQ(world.find("Level2"), nullptr);
    // The level played is the one whose animals were made.
    EXPECT_EQ(world.find("Level7")->get_components_in_children<Enemy_dino>().size(), game::level_row(7).animals.size());
}

TEST_F(Mission, ATamperedStoreNeverBreaksTheLevelScene) {
    struct Case {
        int selected;
        int rifle;
        int coins;
    };
    // Each value is tried beyond both ends: level 0 and 99, rifle 12 and -1. The coin values only
    // have to survive untouched.
    for (const Case c : {Case{0, 12, -50}, Case{99, -1, 300}}) {
        // A new capture for each case keeps the warnings of the first from satisfying the checks
        // of the second.
        engine::LogCapture log;
        // The keys are written straight into the store, past the setters of playerUtilityStore, so
        // nothing there can adjust the values first.
        prefs.store().set_int("currentselectedlevel", c.selected);
        prefs.store().set_int("currentequipedgunid", c.rifle);
        prefs.store().set_int("totalcoins", c.coins);
        prefs.store().set_int("unlockedlevelsno", 6);
        ASSERT_TRUE(world.load_scene_now(1));
        runner.frame();
        // Both bad selections fall back to level 1. The fallback is for this run only; the stored
        // number stays as it was, as checked below.
        EXPECT_EQ(world.find_first<LevelManager>()->_i_CurrentLevelNo, 1);
        EXPECT_TRUE(log.contains(engine::LogLevel::warning, "Selected level " + std::to_string(c.selected)));
        EXPECT_TRUE(log.contains(engine::LogLevel::warning, "Equipped rifle id " + std::to_string(c.rifle)));
        // Nothing else in the store is lost or rewritten.
        EXPECT_EQ(prefs.store().get_int("currentselectedlevel"), c.selected);
        EXPECT_EQ(prefs.store().get_int("currentequipedgunid"), c.rifle);
        EXPECT_EQ(prefs.store().get_int("totalcoins"), c.coins);
        EXPECT_EQ(prefs.store().get_int("unlockedlevelsno"), 6);
    }
}

}  // namespace
