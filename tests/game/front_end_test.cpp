// The front end a player meets: which panel the scene opens on (splash,
// loading screen, consent question, main menu, gun shop) from the hand-over
// of the last level, the consent answers, the rating prompt's turn, the level
// selection and the start of a mission, pressed by name as a finger would.

#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "engine/prefs/scoped_prefs.h"
#include "game/ads/AdsWrapper.h"
#include "game/frontend/ConsentScript.h"
#include "game/mission/AutoType.h"
#include "game/mission/LevelManager.h"
#include "engine/core/log.h"
#include "game/progress/SavingNotice.h"
#include "game/scenes/city_table.h"
#include "game/scenes/scene_names.h"
#include "support/front_end_fixture.h"
#include "tests/support/prefs_files.h"

namespace {

namespace names = game::names;

using names::consent_dialog;

// Adds two shortcuts to the shared fixture, which provides the world, the runner, the tapping and
// the recorders for events, ads and opened pages.
struct FrontEnd : test::FrontEndFixture {
    // A key that was never stored reads as 0, so an expected 0 does not tell "stored as 0" from
    // "not stored".
    int pref(const char* key) { return engine::prefs::store().get_int(key, 0); }
    // Leaves a level for the front end through the main-menu button.
    void back_to_menu_from_level() {
        load_level(1);
        mission->MainMenu_Btn();
        // The button only asks for the scene; the change is visible after a frame. The ASSERT
        // below leaves this helper alone, so a calling test carries on after a failure.
        runner.frame();
        ASSERT_EQ(world.scenes().active_name(), "splash");
    }
};

TEST_F(FrontEnd, AFirstStartShowsSplashThenLoadingOverTheMenuThenTheConsentQuestion) {
    open_front_end();
    EXPECT_TRUE(active(names::splash_panel));
    EXPECT_FALSE(active(names::main_menu_panel));
    EXPECT_TRUE(PanelManager::isSplashShown);
    // The splash and loading times are measured one after the other, so the question is due about
    // 2.0 + 1.5 = 3.5 s after opening.
    const double splash = seconds_until([&] { return active(names::loading_screen); });
    EXPECT_NEAR(splash, 2.0, 0.05) << "_f_SplashStay";
    EXPECT_FALSE(active(names::splash_panel));
    EXPECT_TRUE(active(names::main_menu_panel)) << "the loading screen lies over the main menu";
    const double loading = seconds_until([&] { return !active(names::loading_screen); });
    EXPECT_NEAR(loading, 1.5, 0.05) << "_f_loadingStay";
    runner.frame();  // the question starts with the next frame
    EXPECT_TRUE(active(names::consent_panel));
    EXPECT_TRUE(active(consent_dialog));
    EXPECT_TRUE(active(names::main_menu_panel));
    EXPECT_EQ(world.clock().time_scale(), 0.0f) << "the game stands still while the question is open";
    EXPECT_EQ(events.count("Main Menu"), 1u);
    EXPECT_FALSE(PanelManager::isConstantShow);
}

TEST_F(FrontEnd, EachConsentAnswerIsStoredAndTheGameGoesOn) {
    // The two stored values differ by answer: yes stores 1 and 1, no stores 1 and 0, and declining
    // leaves both at 0. It is showConsent at 0 that goes with being asked again.
    struct Case {
        const char* button;
        int show_consent, set_consent;
        bool asked_again;
    };
    const Case cases[] = {
        {names::consent_yes_button, 1, 1, false},
        {names::consent_no_button, 1, 0, false},
        {names::consent_decline_button, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Wiping the store makes each case a first start. The second launch_values() below comes
        // without a wipe, so the answer just given is still there for the next launch.
        engine::prefs::store().delete_all();
        launch_values();
        open_front_end();
        ASSERT_GT(seconds_until([&] { return active(consent_dialog); }, 10.0), 0.0);
        ASSERT_TRUE(ui.tap(c.button));
        EXPECT_FALSE(active(consent_dialog));
        EXPECT_EQ(world.clock().time_scale(), 1.0f);
        EXPECT_EQ(pref("showConsent"), c.show_consent);
        EXPECT_EQ(pref("setConsent"), c.set_consent);
        // A successful tap shows that the closed question no longer covers the menu.
        EXPECT_TRUE(ui.tap(names::play_button)) << "the menu answers again";
        // The next launch asks again only after "ask me later".
        launch_values();
        open_front_end();
        // The panel becomes active whether or not the question follows. The extra frame gives the
        // dialog its chance to open; without it, finding no dialog would prove nothing.
        ASSERT_GT(seconds_until([&] { return active(names::consent_panel); }, 10.0), 0.0);
        runner.frame();
        EXPECT_EQ(active(consent_dialog), c.asked_again);
        EXPECT_EQ(world.clock().time_scale(), c.asked_again ? 0.0f : 1.0f);
    }
}

// Opening the policy stores showConsent as 1 while the dialog stays up, so a player who leaves at
// this point has already been recorded as answered.
TEST_F(FrontEnd, ThePrivacyPolicyOpensInTheBrowserAndCountsAsAnswered) {
    open_front_end();
    ASSERT_GT(seconds_until([&] { return active(consent_dialog); }, 10.0), 0.0);
    ASSERT_TRUE(ui.tap(names::consent_privacy_button));
    ASSERT_EQ(browser.opened().size(), 1u);
    EXPECT_EQ(browser.opened()[0], game::store_links().privacy_policy);
    EXPECT_EQ(pref("showConsent"), 1);
    EXPECT_TRUE(active(consent_dialog)) << "the question stays for an answer";
}

TEST_F(FrontEnd, ComingFromAnotherSceneSkipsTheQuestionOnce) {
    engine::prefs::store().set_int("Coming_From_OtherScene", 1);
    open_front_end();
    ASSERT_GT(seconds_until([&] { return active(names::consent_panel); }, 10.0), 0.0);
    runner.frame();
    EXPECT_FALSE(active(consent_dialog));
    // Cleared on use, which is what limits the skip to a single start.
    EXPECT_EQ(pref("Coming_From_OtherScene"), 0);
}

TEST_F(FrontEnd, BackFromALevelThroughTheMainMenuSkipsSplashAndQuestion) {
    open_main_menu();
    back_to_menu_from_level();
    // The frame inside the helper switches the scene; this one lets the front end run and take the
    // destination that the level left behind.
    runner.frame();
    EXPECT_TRUE(gunCustom::_st_previousDestination.empty()) << "the hand-over is consumed";
    EXPECT_FALSE(active(names::splash_panel));
    EXPECT_TRUE(active(names::loading_screen));
    EXPECT_TRUE(active(names::main_menu_panel));
    // Only the splash is skipped. The loading screen keeps its full 1.5 s, here with the main menu
    // already active beneath it.
    EXPECT_NEAR(seconds_until([&] { return !active(names::loading_screen); }), 1.5, 0.05);
    EXPECT_TRUE(active(names::main_menu_panel));
    EXPECT_FALSE(active(consent_dialog));
    runner.run_frames(40);  // the buttons pop in
    EXPECT_TRUE(ui.tap(names::play_button));
    EXPECT_TRUE(AdsWrapper::Instance()) << "the ad layer survived the trip";
}

TEST_F(FrontEnd, NextAfterAWinOpensTheGunShop) {
    open_main_menu();
    // Level 3 is unlocked while level 2 is played, so the selection expected below can only come
    // from the unlocked level and not from the one just finished.
    playerUtilityStore::SetUnlockedLevelNo(3);
    load_level(2);
    mission->NextBtn();
    runner.frame();
    ASSERT_EQ(world.scenes().active_name(), "splash");
    EXPECT_FALSE(active(names::gun_selection_panel)) << "no panel until the splash time is over";
    EXPECT_FALSE(active(names::main_menu_panel));
    // This route waits out the splash time of 2 s and then goes straight to the shop, without the
    // loading screen in between.
    EXPECT_NEAR(seconds_until([&] { return active(names::gun_selection_panel); }), 2.0, 0.05);
    EXPECT_FALSE(active(names::loading_screen));
    EXPECT_EQ(playerUtilityStore::GetCurrentSelectedLevelNo(), 3) << "the newest unlocked level is selected";
    EXPECT_TRUE(ui.tap(names::gun_shop_back_button));
    EXPECT_TRUE(active(names::main_menu_panel));
}

TEST_F(FrontEnd, TheRatingPromptComesEveryFourthReturn) {
    open_main_menu();
    // The counter already stands at 1 from the first opening, so after return n it is n + 1. The
    // prompt is due when that divides by 4: on returns 3 and 7, with counts 4 and 8. Seven returns
    // cover two prompts and the gaps between them.
    for (int returns = 1; returns <= 7; ++returns) {
        SCOPED_TRACE(returns);
        back_to_menu_from_level();
        runner.frame();
        EXPECT_EQ(PanelManager::totalTimePopUps, returns + 1);
        EXPECT_EQ(active(names::rate_panel), (returns + 1) % 4 == 0);
    }
}

TEST_F(FrontEnd, LevelCardsFollowTheUnlockedLevelAndShowTheirOwnObjectives) {
    struct Case {
        int unlocked;
    };
    // Both ends of the 15 levels and two values between them.
    for (const Case c : {Case{1}, Case{4}, Case{12}, Case{15}}) {
        SCOPED_TRACE(c.unlocked);
        launch_values();
        // With consent already answered the question does not open, so it cannot stop the clock or
        // cover the play button. Progress and coins are also set before the scene opens, ready for
        // the panels to show.
        engine::prefs::store().set_int("showConsent", 1);
        playerUtilityStore::SetUnlockedLevelNo(c.unlocked);
        playerUtilityStore::SetTotalCoinsYouHave(2300);
        open_front_end();
        // Both conditions are needed, since the main menu is already active underneath while the
        // loading screen shows.
        ASSERT_GT(seconds_until([&] { return !active(names::loading_screen) && active(names::play_button); }, 10.0),
                  0.0);
        runner.run_frames(40);  // the buttons pop in
        EXPECT_EQ(text_of(names::coins_text), "2300");
        ASSERT_TRUE(ui.tap(names::play_button));
        ASSERT_TRUE(active(names::level_selection_panel));
        EXPECT_EQ(text_of(names::level_coins_text), "2300");
        // With 12 unlocked, cards 1 to 12 can be pressed and have no lock, while 13 to 15 are
        // locked. The button and its lock are checked apart, because either could be wrong alone.
        for (int n = 1; n <= 15; ++n) {
            EXPECT_EQ(interactable(names::level_button(n)), n <= c.unlocked) << n;
            EXPECT_EQ(active(names::level_lock(n)), n > c.unlocked) << n;
        }
        // Nothing has been chosen yet: opening the selection picks the highest unlocked level and
        // fills in its objective and its name, such as "l12".
        EXPECT_EQ(playerUtilityStore::GetCurrentSelectedLevelNo(), c.unlocked);
        EXPECT_EQ(text_of(names::level_description_text), AutoType::ObjectiveOf(c.unlocked));
        EXPECT_EQ(world.find_first<buttonManager>()->_str_CurrentLevelName, "l" + std::to_string(c.unlocked));
    }
}

TEST_F(FrontEnd, ChoosingALevelAndStartingLoadsItThreeSecondsLater) {
    playerUtilityStore::SetUnlockedLevelNo(5);
    open_main_menu();
    ASSERT_TRUE(ui.tap(names::play_button));
    // Level 5 is preselected as the highest unlocked, so choosing 2 shows that the tap overrides
    // it.
    ASSERT_TRUE(ui.tap(names::level_button(2)));
    EXPECT_EQ(playerUtilityStore::GetCurrentSelectedLevelNo(), 2);
    EXPECT_EQ(text_of(names::level_description_text), AutoType::ObjectiveOf(2));
    ASSERT_NE(events.find_last("LevelProgression"), nullptr);
    ui.tap(names::level_button(6));  // locked: the press lands but the card is not interactable
    EXPECT_EQ(playerUtilityStore::GetCurrentSelectedLevelNo(), 2);
    // Drops the calls recorded on the way here, so the count of one below belongs to the start
    // button alone.
    ad_calls.clear_calls();
    ASSERT_TRUE(ui.tap(names::start_mission_button));
    EXPECT_TRUE(active(names::loading_panel));
    EXPECT_TRUE(events.find("Play"));
    EXPECT_EQ(ad_calls.count(engine::AdOperation::show_interstitial), 1u);
    const double took = seconds_until([&] { return world.scenes().active_name() == "GamePlay"; }, 5.0);
    EXPECT_NEAR(took, 3.0, 0.05);
    // The level needs a frame after the scene change before its number and the briefing can be
    // read.
    runner.frame();
    EXPECT_EQ(world.find_first<LevelManager>()->_i_CurrentLevelNo, 2);
    EXPECT_TRUE(active(game::names::briefing_panel));
}

TEST_F(FrontEnd, StartingAMissionFromAPausedLevelLoadsIt) {
    playerUtilityStore::SetUnlockedLevelNo(3);
    load_level(1);
    mission->OpenInGamePanel();
    ASSERT_TRUE(ui.tap(game::names::pause_button));
    // From here on the game clock stands still, so a loading wait measured on it would never end.
    ASSERT_EQ(world.clock().time_scale(), 0.0f);
    ASSERT_TRUE(ui.tap("PauseLevelsButton"));
    ASSERT_TRUE(ui.tap(names::level_button(3)));
    // The lookup can come back empty, hence the null check. Level 1 has a LevelManager too, so
    // only the number tells that the new level has arrived.
    const double took = seconds_until([&] { return world.find_first<LevelManager>() &&
                                                   world.find_first<LevelManager>()->_i_CurrentLevelNo == 3; },
                                      6.0);
    EXPECT_NEAR(took, 3.0, 0.1) << "the loading wait runs on real time";
    runner.frame();
    EXPECT_EQ(world.clock().time_scale(), 1.0f) << "the new level starts unpaused";
}

// The handlers are called directly on the level's own buttonManager, not through taps. Level 4
// follows 13 to show that the text also changes back.
TEST_F(FrontEnd, TheLevelScenesSelectionShowsTheDinosaurObjectivesToo) {
    playerUtilityStore::SetUnlockedLevelNo(15);
    load_level(1);
    auto* menu = world.find_first<buttonManager>();
    menu->Btn_Level_13();
    EXPECT_EQ(menu->_t_descriptions->text, AutoType::ObjectiveOf(13));
    menu->Btn_Level_4();
    EXPECT_EQ(menu->_t_descriptions->text, AutoType::ObjectiveOf(4));
}

// The city's missions have a panel of their own beside the hunts: its cards
// lock and unlock from the city's own progress, a card shows its mission,
// START loads the mission's scene, and none of it touches the hunts' choice.
TEST_F(FrontEnd, TheCityMissionsFollowTheCitysOwnProgressAndStartInTheirOwnScenes) {
    // The two campaigns get different progress, 7 and 3, so a panel reading the wrong one would
    // unlock the wrong number of cards.
    playerUtilityStore::SetUnlockedLevelNo(7);
    playerUtilityStore::SetUnlockedLevelNo(campaign::city, 3);
    open_main_menu();
    ASSERT_TRUE(ui.tap(names::play_button));
    ASSERT_TRUE(ui.tap(names::city_missions_button));
    ASSERT_TRUE(active(names::city_selection_panel));
    EXPECT_FALSE(active(names::level_selection_panel));
    for (int n = 1; n <= game::city_mission_count; ++n) {
        EXPECT_EQ(interactable(names::city_mission_button(n)), n <= 3) << n;
        EXPECT_EQ(active(names::city_mission_lock(n)), n > 3) << n;
    }
    // As with the hunts, the highest unlocked mission is described before any card is tapped.
    EXPECT_EQ(text_of(names::city_description_text), game::city_row(3).objective);
    ASSERT_TRUE(ui.tap(names::city_mission_button(2)));
    EXPECT_EQ(text_of(names::city_description_text), game::city_row(2).objective);
    // The tap's result is ignored on purpose; what matters is that the description still belongs
    // to mission 2.
    ui.tap(names::city_mission_button(5));  // locked
    EXPECT_EQ(text_of(names::city_description_text), game::city_row(2).objective);
    // The hunts' selection and description are their own.
    EXPECT_EQ(playerUtilityStore::GetCurrentSelectedLevelNo(), 7);
    EXPECT_EQ(world.find_first<buttonManager>()->_t_descriptions->text, AutoType::ObjectiveOf(7));
    EXPECT_EQ(world.find_first<buttonManager>()->_str_CurrentLevelName, "l7");
    ASSERT_TRUE(ui.tap(names::start_city_mission_button));
    // One frame is enough: a city mission loads without the three seconds that a hunt waits.
    runner.frame();
    EXPECT_EQ(world.scenes().active_name(), "Level_2");
    const auto* level = world.find_first<LevelManager>();
    ASSERT_NE(level, nullptr);
    // The number alone could also mean hunt 2, so the campaign is checked with it.
    EXPECT_EQ(level->_i_CurrentLevelNo, 2);
    EXPECT_EQ(level->_campaign, campaign::city);
    EXPECT_EQ(playerUtilityStore::GetCurrentSelectedLevelNo(), 7);

    // Back to the front end from the mission, through the main menu.
    world.find_first<gunCustom>()->MainMenu_Btn();
    runner.frame();
    EXPECT_EQ(world.scenes().active_name(), "splash");
}

TEST_F(FrontEnd, ACityMissionsOwnLevelSelectionListsTheCityAndAnUnknownNameLoadsNothing) {
    playerUtilityStore::SetUnlockedLevelNo(campaign::city, 10);
    // Loads the mission's scene directly, without passing through the front end, so its
    // buttonManager has to list the city by itself.
    ASSERT_TRUE(world.load_scene_now("Level_3"));
    runner.frame();
    auto* menu = world.find_first<buttonManager>();
    ASSERT_NE(menu, nullptr);
    menu->Btn_Level_6();
    EXPECT_EQ(menu->_t_descriptions->text, game::city_row(6).objective);
    EXPECT_EQ(menu->_str_CurrentLevelName, "l6");
    // Created only now, so the warning counted below cannot come from loading the scene.
    engine::LogCapture log;
    // Written straight into the field, since the name is meant to match no mission. Starting it
    // must leave the current scene in place and log one warning that contains the name.
    menu->_str_CurrentLevelName = "l11";
    menu->Play_From_levelScreen_btn();
    runner.frame();
    EXPECT_EQ(world.scenes().active_name(), "Level_3");
    EXPECT_EQ(log.count(engine::LogLevel::warning, "'l11'"), 1u);
    // Its cards play the city's missions.
    world.find_first<gunCustom>()->OpenLevelSelection_btn();
    // In a mission's own selection, tapping a card loads it at once with no separate start button.
    // It also replaces the "l11" left in the field above.
    ASSERT_TRUE(ui.tap(names::level_button(6)));
    runner.frame();
    EXPECT_EQ(world.scenes().active_name(), "Level_6");
}

// The pages are compared as one list, so their order and the absence of any extra page are checked
// too. The expected values come from store_links(), which keeps the addresses out of this test.
TEST_F(FrontEnd, RateAndMoreGamesOpenTheirStorePages) {
    open_main_menu();
    ASSERT_TRUE(ui.tap(names::rate_button));
    ASSERT_TRUE(ui.tap(names::more_games_button));
    ASSERT_TRUE(ui.tap(names::privacy_button));
    const game::StoreLinks links = game::store_links();
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{links.rate, links.more_games, links.privacy_policy}));
}

TEST_F(FrontEnd, TheMainMenuButtonsPopInWhenTheMenuOpens) {
    open_main_menu();
    // By the time open_main_menu returns, the pop-in has finished and the buttons have their full
    // size.
    for (const char* name : {names::play_button, names::gun_shop_button, names::exit_button})
        EXPECT_FLOAT_EQ(world.find(name)->transform().local_scale().x, 1.0f) << name;
    ASSERT_TRUE(ui.tap(names::play_button));
    ASSERT_TRUE(ui.tap(names::level_selection_back_button));
    // A single frame catches the animation near its beginning. A menu that reappeared at full size
    // would fail the next check, and 40 more frames are enough to finish it.
    runner.frame();
    const float opening = world.find(names::exit_button)->transform().local_scale().x;
    EXPECT_LT(opening, 1.0f) << "reopened from closed";
    runner.run_frames(40);
    EXPECT_FLOAT_EQ(world.find(names::exit_button)->transform().local_scale().x, 1.0f);
}

// "unlockedlevelsno" holding text: level 1 stays open and chosen, and the
// stored text is not written over with a level of the game's own making.
TEST_F(FrontEnd, AnUnlockedLevelOfAnotherTypeLeavesLevelOneOpen) {
    engine::prefs::store().set_int("showConsent", 1);
    // Text that looks like a number must not be read as one: taken as 5, it would open five cards
    // instead of one.
    engine::prefs::store().set_string("unlockedlevelsno", "5");
    open_main_menu();
    ASSERT_TRUE(ui.tap(names::play_button));
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(interactable(names::level_button(n)), n == 1) << n;
    EXPECT_EQ(playerUtilityStore::GetCurrentSelectedLevelNo(), 1);
    // Reading it back as a string shows that opening the menu and the selection left both the
    // value and its type alone.
    EXPECT_EQ(engine::prefs::store().get_string("unlockedlevelsno"), "5");
}

// The line comes while progress is not reaching the disk and goes when it
// does again, in the menus and in a mission alike.
TEST_F(FrontEnd, TheSavingNoticeShowsWhileProgressIsNotSaved) {
    // Treats a missing line as not shown. When the line exists its wording is checked even while
    // it is hidden, and its enabled state is the answer.
    const auto notice_shown = [&] {
        engine::Object* line = world.find(names::saving_notice);
        if (!line) return false;
        const auto* text = line->get_component<engine::Text>();
        EXPECT_EQ(text->text, "Progress is not being saved");
        return text->enabled();
    };
    // Declared before the stores that keep their file in it, so it is destroyed after them.
    engine::test_files::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    {
        // Lives only in this block, so the file is released before the two copies below open it.
        engine::ScopedPrefs on_disk(file);
        open_front_end();
        EXPECT_FALSE(notice_shown());

        engine::test_files::RawConnection other(file);
        // BEGIN IMMEDIATE takes SQLite's write lock on the file, so the game's store cannot write
        // until this connection lets go. The coins set next give the flush something to save, and
        // it has to report failure.
        other.run("BEGIN IMMEDIATE");
        playerUtilityStore::SetTotalCoinsYouHave(300);
        EXPECT_FALSE(on_disk.store().flush());
        // The notice follows the state of the store with the next frame, not within the failed
        // flush. Loading a level afterwards checks that the new scene has the line as well.
        runner.frame();
        EXPECT_TRUE(notice_shown());
        load_level(1);
        EXPECT_TRUE(notice_shown());

        // Ending the transaction releases the lock. The same flush now succeeds with the coins
        // still waiting, and the notice disappears a frame later.
        other.run("ROLLBACK");
        EXPECT_TRUE(on_disk.store().flush());
        runner.frame();
        EXPECT_FALSE(notice_shown());
    }
    // A second copy of the game on the same folder saves nothing, from the start.
    auto first_copy = engine::PrefStore::open(file);
    engine::ScopedPrefs second_copy(file);
    open_front_end();
    EXPECT_TRUE(notice_shown());
    load_level(2);
    EXPECT_TRUE(notice_shown());
}

}  // namespace
