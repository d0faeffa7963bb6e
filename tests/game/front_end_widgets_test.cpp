// The front end's small behaviours on its real scene: the star rating, the
// exit confirmation (Escape, quit, surviving scene loads), the self-hiding
// hint, the looping button effects on real time, and the player's settings.

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/tween.h"
#include "game/frontend/exit.h"
#include "game/progress/ConstantsCustom.h"
#include "game/progress/PlayerSettings.h"
#include "game/rifle/FPSInputController.h"
#include "support/front_end_fixture.h"

namespace {

namespace names = game::names;

// Drives the real menu scene through taps and frames, adding to the shared fixture a way in with
// the rating prompt up and a way to read which picture a star shows.
struct Widgets : test::FrontEndFixture {
    // The rating prompt's turn: as after three returns from a level.
    void open_menu_with_rating_prompt() {
        // These are static values, so they belong to no scene and must be in place before the
        // front end opens: the prompt is expected to be up as soon as that call returns.
        PanelManager::totalTimePopUps = 4;
        PanelManager::isSplashShown = true;
        PanelManager::isConstantShow = false;
        gunCustom::_st_previousDestination = "MainMenu";
        open_front_end();
        // A failed ASSERT leaves this helper but not the test that called it, so the caller would
        // still go on to its next step.
        ASSERT_TRUE(active(names::rate_panel));
    }
    std::string star_sprite(int index) {
        // The picture sits on an object of its own, named after the star with "Image" appended.
        // That object and its Image must exist, as neither pointer is checked.
        return world.find(names::rate_star(index) + "Image")->get_component<engine::Image>()->sprite;
    }
};

TEST_F(Widgets, AStarRatingLightsUpToTheChosenStarAndAnswersHalfASecondLater) {
    // The index counts from 0 and the event from 1, so index 2 is the third star and logs "rated
    // stars = 3". Indices 0 and 2 lead to the panel that asks for feedback, 3 and 4 to the thanks.
    struct Case {
        int index;
        const char* answer;
        const char* event;
    };
    const Case cases[] = {
        {2, names::feedback_ask_panel, "rated stars = 3"},
        {3, names::feedback_thanks_panel, "rated stars = 4"},
        {4, names::feedback_thanks_panel, "rated stars = 5"},
        {0, names::feedback_ask_panel, "rated stars = 1"},
    };
    // Every case opens the menu afresh and has an event text of its own, so the count of 1 at the
    // end cannot be met by another case's event.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        open_menu_with_rating_prompt();
        ASSERT_TRUE(ui.tap(names::rate_star(c.index)));
        // With index 2 chosen, stars 0, 1 and 2 are full and 3 and 4 empty.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(star_sprite(i), i <= c.index ? "star_full" : "star_empty") << i;
        // Checked before more frames run: the stars change at the tap, while the answer has to
        // wait its half second.
        EXPECT_FALSE(active(c.answer));
        EXPECT_NEAR(seconds_until([&] { return active(c.answer); }), 0.5, 0.05);
        EXPECT_FALSE(active(names::rate_panel));
        EXPECT_EQ(events.count(c.event), 1u);
    }
}

TEST_F(Widgets, TheThanksAnswerLeadsToTheStorePage) {
    open_menu_with_rating_prompt();
    ASSERT_TRUE(ui.tap(names::rate_star(4)));
    // The OK button can be tapped once its panel is up, so the wait must come first. A time above
    // zero also shows that the panel was not there already at the tap.
    ASSERT_GT(seconds_until([&] { return active(names::feedback_thanks_panel); }), 0.0);
    ASSERT_TRUE(ui.tap(names::feedback_thanks_ok_button));
    EXPECT_FALSE(active(names::feedback_thanks_panel));
    // Comparing the whole list shows that the rating page was opened once and that no other page
    // was opened with it.
    EXPECT_EQ(browser.opened(), std::vector<std::string>{game::store_links().rate});
}

TEST_F(Widgets, EscapeInTheMenusAsksWhetherToQuitAndQuitEndsTheGame) {
    open_main_menu();
    // The key is down for one frame and up for the next, which makes a single full press before
    // the panel is looked for.
    input().set_key(engine::Key::escape, true);
    runner.frame();
    input().set_key(engine::Key::escape, false);
    runner.frame();
    ASSERT_TRUE(active(names::exit_panel));
    ASSERT_TRUE(ui.tap(names::exit_stay_button));
    EXPECT_FALSE(active(names::exit_panel));

    // Cleared here so that the one interstitial counted below belongs to the exit button, not to
    // opening the menu or to the Escape press before it.
    ad_calls.clear_calls();
    ASSERT_TRUE(ui.tap(names::exit_button));
    EXPECT_TRUE(active(names::exit_panel));
    EXPECT_EQ(ad_calls.count(engine::AdOperation::show_interstitial), 1u);
    // Asking is not quitting: the request must still be unset while the confirmation is up, and is
    // set by the quit button.
    EXPECT_FALSE(engine::application().quit_requested());
    ASSERT_TRUE(ui.tap(names::exit_quit_button));
    EXPECT_TRUE(engine::application().quit_requested());
}

TEST_F(Widgets, TheExitConfirmationSurvivesLoadsOnceAndLeavesBackToThePauseInALevel) {
    open_main_menu();
    load_level(1);
    runner.frame();
    // The confirmation was made with the menu scene, so a live instance at this point has come
    // through the load of the level.
    ASSERT_TRUE(exit::instanc);
    input().set_key(engine::Key::escape, true);
    runner.frame();
    input().set_key(engine::Key::escape, false);
    EXPECT_FALSE(active(names::exit_panel)) << "in a level Back belongs to the pause";
    // Going back loads the menu scene a second time, which is when a second confirmation could
    // appear beside the one that was kept.
    mission->MainMenu_Btn();
    runner.run_frames(2);
    int confirmations = 0;
    // Both scenes are searched, because the kept confirmation and one brought by the new menu
    // could lie in different ones. The word class is needed since the C library's exit function
    // hides the type's name.
    world.persistent_scene().for_each_object(
        [&](engine::Object& o) { confirmations += o.get_component<class exit>() ? 1 : 0; }, true);
    world.scene().for_each_object([&](engine::Object& o) { confirmations += o.get_component<class exit>() ? 1 : 0; },
                                  true);
    EXPECT_EQ(confirmations, 1);
}

TEST_F(Widgets, TheShopHintShowsOnlyWhenANewRifleIsAffordable) {
    // 800 coins are just enough and 799 are one too few. Having 799 follow 800 also shows that a
    // hint once shown does not stay up in the next menu.
    for (const int coins : {0, 800, 799}) {
        SCOPED_TRACE(coins);
        launch_values();
        playerUtilityStore::SetTotalCoinsYouHave(coins);
        open_main_menu();
        EXPECT_EQ(active(names::shop_tip), coins >= 800);
    }
}

TEST_F(Widgets, TheButtonLoopsRunOnRealTimeWhileTheGameStandsStill) {
    open_main_menu();
    // With the game clock at a standstill, a loop that ran on game time would leave the scale
    // where it was.
    world.clock().set_time_scale(0.0f);
    auto& glow = world.find(names::play_flash)->transform();
    float widest = 1.0f;
    for (int i = 0; i < 4 * 60; ++i) {
        runner.frame();
        // The flash grows and shrinks again, so the largest scale is kept; the last frame alone
        // might catch it at rest.
        widest = std::max(widest, glow.local_scale().y);
    }
    EXPECT_GT(widest, 1.1f) << "the play button flashed";
    ASSERT_TRUE(ui.tap(names::play_button));
    engine::Object& arrow = *world.find(names::start_arrow);
    auto* tween = arrow.get_component<engine::PositionTween>();
    // Two seconds on, one second off, over and over.
    int on = 0;
    // 360 frames are six seconds at 60 a second, two full turns of three seconds. The share that
    // is on is then 240 of 360 wherever in the turn the count begins. The tolerance of 0.03 allows
    // about ten frames.
    for (int i = 0; i < 6 * 60; ++i) {
        runner.frame();
        on += tween->enabled() ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(on) / 360.0, 2.0 / 3.0, 0.03);
}

TEST_F(Widgets, SettingsAreStoredUnderTheirOwnKeysAndApplied) {
    open_main_menu();
    ASSERT_TRUE(ui.tap(names::settings_button));
    ASSERT_TRUE(active(names::settings_panel));
    // Set through the sliders, so that their own handling has to do the storing. The three values
    // differ, so two settings that shared or swapped a key would show up below.
    world.find(names::music_volume_slider)->get_component<engine::Slider>()->set_value(30);
    world.find(names::effects_volume_slider)->get_component<engine::Slider>()->set_value(55);
    world.find(names::look_sensitivity_slider)->get_component<engine::Slider>()->set_value(150);
    ASSERT_TRUE(ui.tap(names::invert_look_button));
    ASSERT_TRUE(ui.tap(names::graphics_high_button));
    EXPECT_EQ(PlayerSettings::GetMusicVolume(), 30);
    EXPECT_EQ(PlayerSettings::GetEffectsVolume(), 55);
    EXPECT_EQ(PlayerSettings::GetLookSensitivity(), 150);
    EXPECT_TRUE(PlayerSettings::GetInvertLook());
    EXPECT_EQ(PlayerSettings::GetGraphicsQuality(), GraphicsQuality::high);
    runner.frame();
    auto* audio = world.system<engine::AudioSystem>();
    // Volumes are stored as whole percent and handed to the audio groups as fractions: 30 becomes
    // 0.3 and 55 becomes 0.55.
    EXPECT_FLOAT_EQ(audio->group_volume(engine::AudioGroup::music), 0.3f);
    EXPECT_FLOAT_EQ(audio->group_volume(engine::AudioGroup::effects), 0.55f);
    ASSERT_TRUE(ui.tap(names::settings_back_button));
    EXPECT_TRUE(active(names::main_menu_panel));

    // None of the settings' keys is a progress or consent key.
    for (const std::string& key : engine::prefs::store().keys()) {
        // rfind from position 0 can match at the very start alone, so this is a test for the
        // prefix; keys of other parts of the game are passed over.
        if (key.rfind("settings.", 0) != 0) continue;
        for (std::string_view taken : {ConstantsCustom::TOTALCOINS, ConstantsCustom::UNLOCKEDLEVELSNO,
                                       ConstantsCustom::CURRENT_EQUIPED_GUN_ID, std::string_view("setConsent"),
                                       std::string_view("showConsent")})
            EXPECT_NE(key, taken);
    }
    EXPECT_EQ(engine::prefs::store().get_int(PlayerSettings::INVERT_LOOK), 1);

    // The next level's controls take the look settings.
    load_level(1);
    const auto* controls = world.find_first<FPSInputController>();
    // The sensitivity is a percentage of 0.02: 150 gives 0.02 * 1.5 = 0.03.
    EXPECT_FLOAT_EQ(controls->sensitivityX, 0.02f * 1.5f);
    EXPECT_FLOAT_EQ(controls->yAxisInvertMultiplier, -1.0f);
    EXPECT_FLOAT_EQ(world.system<engine::AudioSystem>()->group_volume(engine::AudioGroup::music), 0.3f);
}

TEST_F(Widgets, ADamagedSettingReadsAsTheNearestAllowedValue) {
    // Written straight to the store, past the setters, as a damaged file would bring them. 250
    // then reads as the upper end, 100, and -3 as the lowest quality.
    engine::prefs::store().set_int(PlayerSettings::MUSIC_VOLUME, 250);
    engine::prefs::store().set_int(PlayerSettings::GRAPHICS_QUALITY, -3);
    // The capture must begin before the getters run, because it is the reading that gives the
    // warning.
    engine::LogCapture log;
    EXPECT_EQ(PlayerSettings::GetMusicVolume(), 100);
    EXPECT_EQ(PlayerSettings::GetGraphicsQuality(), GraphicsQuality::low);
    EXPECT_TRUE(log.contains(engine::LogLevel::warning, "settings.musicvolume"));
}

}  // namespace

namespace {

TEST(StoreLinks, TheSettingsFileOverridesTheShippedAddressesAndNamesStrayKeys) {
    engine::LogCapture log;
    const engine::Settings settings = engine::parse_settings(
        "rate = https://store.example/dino\nprivacy_policy=https://studio.example/privacy\nrat = typo\n", "links.conf");
    // The shipped links are the base and the parsed settings are laid over them: rate and
    // privacy_policy are replaced, while more_games is not in the text and keeps its shipped
    // address. The key "rat" matches no link and is reported together with the file's name.
    const game::StoreLinks links = game::store_links_from(settings, game::shipped_store_links(), "links.conf");
    EXPECT_EQ(links.rate, "https://store.example/dino");
    EXPECT_EQ(links.privacy_policy, "https://studio.example/privacy");
    EXPECT_EQ(links.more_games, game::shipped_store_links().more_games);
    EXPECT_TRUE(log.contains(engine::LogLevel::warning, "unknown key \"rat\" in links.conf"));
}

}  // namespace
