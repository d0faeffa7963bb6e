/*
 * Drives the house-ads plug-in by hand through advance() calls and checks which overlays are on
 * screen and when the callbacks fire. The fixture starts the plug-in with known creatives and
 * counts callbacks in plain integers. The order matters throughout: initialise() only asks for the
 * start-up, one advance() completes it, and the ads become available on a further one. The
 * remaining cases check how ad unit settings are laid over defaults, and a recorder that logs
 * calls and fires the stored callbacks only when the test tells it to.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/ad_recorder.h"
#include "engine/services/ad_units.h"
#include "engine/services/house_ads.h"

namespace engine {
namespace {

// House creatives named as the test's own settings would name them.
AdUnits house_units() {
    // Each text is different, so the creative seen in an overlay tells which unit it was taken
    // from.
    AdUnits units;
    units.primary_app_id = "house-primary";
    units.standard_banner = "house_banner_rifles";
    units.large_banner = "house_square_dinos";
    units.interstitial = "house_full_trex";
    units.primary_rewarded = "house_reward_coins";
    units.app_open = "house_welcome_back";
    units.fallback_app_id = "house-fallback";
    units.fallback_video = "house_video_raptors";
    units.fallback_rewarded = "house_reward_ammo";
    return units;
}

TEST(AdUnits, SettingsTextOverridesDefaultsKeyByKey) {
    // The three defaults cover the three outcomes: primary_app_id is not mentioned in the text and
    // must survive, interstitial is replaced, and fallback_app_id is emptied.
    AdUnits defaults;
    defaults.primary_app_id = "test-app";
    defaults.interstitial = "test-interstitial";
    defaults.fallback_app_id = "test-fallback";

    // Nearly every line tests one parsing rule. A value starts after the first '=' and is trimmed,
    // so "house/banner=1" keeps its second '=' and "house-full" loses its carriage return. When a
    // key is repeated, the later line wins.
    const char* text =
        "# ad units of the house build\n"
        "\n"
        "  primary.standard_banner =  house/banner=1  \n"
        "primary.interstitial=house-full\r\n"
        "fallback.app_id =\n"
        "primary.rewarded = first\n"
        "primary.rewarded = second\n"
        "primary.banner = misspelt\n"
        "just some words\n";
    // The capture has to exist before parsing, because the warnings checked below are logged while
    // the next statement runs.
    LogCapture log;
    const AdUnits units = ad_units_from(parse_settings(text, "ads.cfg"), defaults, "ads.cfg");

    AdUnits expected = defaults;
    expected.standard_banner = "house/banner=1";
    expected.interstitial = "house-full";
    // An empty value replaces the default instead of being skipped. That is how a settings file
    // switches the fallback network off, as has_fallback_network() confirms below.
    expected.fallback_app_id = "";
    expected.primary_rewarded = "second";
    EXPECT_EQ(units, expected);
    EXPECT_FALSE(units.has_fallback_network());
    EXPECT_TRUE(log.contains(LogLevel::warning, "unknown key \"primary.banner\""));
    EXPECT_TRUE(log.contains(LogLevel::warning, "ads.cfg:9"));
}

TEST(AdUnits, UnreadableFileLeavesTheDefaults) {
    // The process id keeps parallel runs apart. The file must not exist yet, since the first load
    // tests the unreadable case.
    const auto file = std::filesystem::temp_directory_path() / ("dino_ads_" + std::to_string(::getpid()) + ".cfg");
    const AdUnits defaults = house_units();
    LogCapture log;
    EXPECT_EQ(load_ad_units(file, defaults), defaults);
    EXPECT_TRUE(log.contains(LogLevel::warning, "cannot read"));

    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next line reads it.
    std::ofstream(file) << "primary.large_banner = from_file\n";
    EXPECT_EQ(load_ad_units(file, defaults).large_banner, "from_file");
    std::filesystem::remove(file);
}

// A house-ads plug-in initialised with every creative; callbacks count their calls.
class HouseAdsTest : public ::testing::Test {
protected:
    void initialise(AdUnits units = house_units()) {
        ads.initialise(units, true, [this] { ++ready; });
    }
    // Initialised and with the full-screen ads loaded, as in the running game.
    void warm_up(AdUnits units = house_units()) {
        initialise(std::move(units));
        // The first advance completes initialisation and the second lets the loads land. After
        // only one, is_rewarded_ready() would still be false.
        ads.advance(0.016f);
        ads.advance(0.016f);
    }
    // The reward callback comes first and the failure callback second. Both write to the fixture's
    // counters, so several plug-ins in one test can share them.
    RewardCallbacks counting() {
        return {[this] { ++rewarded; }, [this] { ++failed; }};
    }
    // Reduces the overlays to their slots in the order given, so one comparison covers both what
    // is shown and how it is stacked.
    std::vector<AdSlot> overlay_slots() const {
        std::vector<AdSlot> slots;
        for (const auto& overlay : ads.visible_overlays()) slots.push_back(overlay.slot);
        return slots;
    }

    // The tests step just short of these durations and then past them: 4.9 + 0.2 seconds for the
    // interstitial, 10 + 4.9 + 0.2 for the rewarded video.
    HouseAds ads{HouseAdTiming{.full_screen_seconds = 5.0f, .rewarded_seconds = 15.0f}};
    LogCapture log;
    int ready = 0;
    int rewarded = 0;
    int failed = 0;
};

TEST_F(HouseAdsTest, InitialisationCompletesOnTheNextAdvanceOnceAndThenLoads) {
    initialise();
    EXPECT_FALSE(ads.initialised());
    EXPECT_FALSE(ads.is_interstitial_loaded());
    ads.advance(0.016f);
    EXPECT_TRUE(ads.initialised());
    EXPECT_EQ(ready, 1);
    // Loading begins only once initialisation is complete, so nothing is ready within the same
    // advance.
    EXPECT_FALSE(ads.is_rewarded_ready(AdNetwork::primary));
    // The extra advances would expose a ready callback that fires more than once.
    ads.advance(0.016f);
    ads.advance(0.016f);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(ads.is_interstitial_loaded());
    EXPECT_TRUE(ads.is_rewarded_ready(AdNetwork::primary));
    EXPECT_TRUE(ads.is_rewarded_ready(AdNetwork::fallback));
}

TEST_F(HouseAdsTest, BannersAppearWhenLoadedAndFollowShowHideDestroy) {
    // Asked for before initialisation: waits for it, then loads.
    ads.show_banner(BannerSlot::large, ad_size::medium_rectangle, AdPosition::top_left);
    initialise();
    ads.advance(0.016f);
    // This advance completes the initialisation that the banner was waiting for. Its load lands on
    // the next one.
    EXPECT_TRUE(ads.visible_overlays().empty());
    ads.advance(0.016f);
    ASSERT_EQ(ads.visible_overlays().size(), 1u);
    EXPECT_EQ(ads.visible_overlays()[0], (AdOverlay{AdSlot::large_banner, AdNetwork::primary, "house_square_dinos",
                                                    ad_size::medium_rectangle, AdPosition::top_left, 0.0f}));

    // Hidden and shown again at another place: no new load needed.
    ads.hide_banner(BannerSlot::large);
    EXPECT_TRUE(ads.visible_overlays().empty());
    ads.show_banner(BannerSlot::large, ad_size::medium_rectangle, AdPosition::top_center);
    ASSERT_EQ(ads.visible_overlays().size(), 1u);
    EXPECT_EQ(ads.visible_overlays()[0].position, AdPosition::top_center);

    // Another size in the same slot is a new creative fetch.
    ads.show_banner(BannerSlot::large, ad_size::banner, AdPosition::top_center);
    // The old creative does not stay up while the new size loads, so the slot is empty until the
    // next advance.
    EXPECT_TRUE(ads.visible_overlays().empty());
    ads.advance(0.016f);
    ASSERT_EQ(ads.visible_overlays().size(), 1u);
    EXPECT_EQ(ads.visible_overlays()[0].size, ad_size::banner);

    // A hide before the load lands keeps the banner off screen.
    ads.show_banner(BannerSlot::standard, ad_size::banner, AdPosition::top_center);
    ads.hide_banner(BannerSlot::standard);
    ads.advance(0.016f);
    EXPECT_EQ(overlay_slots(), (std::vector<AdSlot>{AdSlot::large_banner}));

    // Destroying drops the loaded creative as well. The same size and place are asked for again,
    // yet the banner needs another advance, unlike after hide_banner().
    ads.destroy_banner(BannerSlot::large);
    ads.show_banner(BannerSlot::large, ad_size::banner, AdPosition::top_center);
    EXPECT_TRUE(ads.visible_overlays().empty());
    ads.advance(0.016f);
    EXPECT_EQ(overlay_slots(), (std::vector<AdSlot>{AdSlot::large_banner}));
}

TEST_F(HouseAdsTest, InterstitialCoversTheBannersThenClosesAndReloads) {
    warm_up();
    ads.show_banner(BannerSlot::standard, ad_size::banner, AdPosition::top_center);
    ads.advance(0.016f);
    ads.show_interstitial();
    // The full-screen ad is listed after the banners, so back() is the interstitial in the checks
    // below.
    EXPECT_EQ(overlay_slots(), (std::vector<AdSlot>{AdSlot::standard_banner, AdSlot::interstitial}));
    EXPECT_TRUE(ads.visible_overlays().back().full_screen());
    EXPECT_EQ(ads.visible_overlays().back().creative, "house_full_trex");
    // Showing the ad uses up the loaded one. Its replacement arrives while the first is still on
    // screen, as the check at 4.9 of 5 seconds shows.
    EXPECT_FALSE(ads.is_interstitial_loaded());

    ads.advance(4.9f);
    EXPECT_EQ(ads.visible_overlays().size(), 2u);
    EXPECT_TRUE(ads.is_interstitial_loaded());
    // 4.9 + 0.2 = 5.1 seconds, past the limit of 5, so only the banner is left.
    ads.advance(0.2f);
    EXPECT_EQ(overlay_slots(), (std::vector<AdSlot>{AdSlot::standard_banner}));
}

TEST_F(HouseAdsTest, InterstitialFallsBackToTheFallbackVideoOnlyWhenThereIsOne) {
    struct Case {
        const char* interstitial;
        const char* fallback_app_id;
        std::vector<AdSlot> shown;
    };
    // The network's own interstitial wins even when a fallback exists. The video takes over when
    // that unit is empty, and with neither of them the call shows nothing.
    const std::vector<Case> cases = {
        {"house_full_trex", "house-fallback", {AdSlot::interstitial}},
        {"", "house-fallback", {AdSlot::video}},
        {"", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("interstitial \"") + c.interstitial + "\", fallback \"" + c.fallback_app_id + "\"");
        // Units are handed over at initialisation, so each case needs its own plug-in. The empty
        // ready callback is allowed.
        HouseAds fresh;
        AdUnits units = house_units();
        units.interstitial = c.interstitial;
        units.fallback_app_id = c.fallback_app_id;
        fresh.initialise(units, false, {});
        fresh.advance(0.016f);
        fresh.advance(0.016f);
        fresh.show_interstitial();
        std::vector<AdSlot> shown;
        for (const auto& overlay : fresh.visible_overlays()) shown.push_back(overlay.slot);
        EXPECT_EQ(shown, c.shown);
        // Presence depends on the app id: fallback_video stays set in all three cases, including
        // the one without a fallback.
        EXPECT_EQ(fresh.fallback_present(), *c.fallback_app_id != '\0');
    }
}

TEST_F(HouseAdsTest, RewardedVideoRewardsOnceAfterItsFullRealTime) {
    warm_up();
    ads.show_rewarded(AdNetwork::primary, counting());
    ASSERT_EQ(overlay_slots(), (std::vector<AdSlot>{AdSlot::rewarded}));
    EXPECT_EQ(ads.visible_overlays()[0].creative, "house_reward_coins");

    ads.advance(10.0f);
    ads.advance(4.9f);
    EXPECT_EQ(rewarded, 0);
    // 15 - 14.9 leaves 0.1 seconds. The tolerance absorbs the rounding of the float subtractions.
    EXPECT_NEAR(ads.visible_overlays()[0].seconds_left, 0.1f, 1e-4f);
    ads.advance(0.2f);
    EXPECT_EQ(rewarded, 1);
    EXPECT_TRUE(ads.visible_overlays().empty());
    // Runs well past the end to catch a second reward or a late failure.
    ads.advance(20.0f);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 0);
}

TEST_F(HouseAdsTest, RewardedVideoEndsInItsFailureCallbackWhenCutShortOrMissing) {
    warm_up();
    ads.show_rewarded(AdNetwork::fallback, counting());
    EXPECT_EQ(ads.visible_overlays()[0].network, AdNetwork::fallback);
    ads.advance(3.0f);
    // Closed after 3 of 15 seconds, so the reward has not been earned.
    ads.close_full_screen();
    EXPECT_EQ(failed, 0);  // delivered from the plug-in's update, not inside the call
    ads.advance(0.016f);
    EXPECT_EQ(failed, 1);

    // The fallback network fetched its next video meanwhile.
    EXPECT_TRUE(ads.is_rewarded_ready(AdNetwork::fallback));
    AdUnits no_fallback = house_units();
    no_fallback.fallback_app_id = "";
    HouseAds bare;
    bare.initialise(no_fallback, false, {});
    bare.advance(0.016f);
    bare.advance(0.016f);
    EXPECT_FALSE(bare.is_rewarded_ready(AdNetwork::fallback));
    // With no fallback network the request puts nothing on screen, but the caller still hears of
    // the failure on a later advance.
    bare.show_rewarded(AdNetwork::fallback, counting());
    EXPECT_TRUE(bare.visible_overlays().empty());
    bare.advance(0.016f);
    bare.advance(30.0f);
    // One failure comes from the video cut short and one from the missing network, as both
    // plug-ins share the counters.
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(rewarded, 0);
}

TEST_F(HouseAdsTest, RepeatUsesTheLastRequestsCallbacks) {
    warm_up();
    ads.show_rewarded(AdNetwork::primary, counting());
    ads.close_full_screen();
    ads.advance(0.016f);
    EXPECT_EQ(failed, 1);

    // The callbacks stay remembered after they have fired, and they may be reused on a different
    // network than the first request.
    ads.show_rewarded_with_last_callbacks(AdNetwork::fallback);
    EXPECT_EQ(overlay_slots(), (std::vector<AdSlot>{AdSlot::rewarded}));
    // Advancing by exactly the full 15 seconds is enough to earn the reward.
    ads.advance(15.0f);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 1);
}

TEST_F(HouseAdsTest, AppOpenAdIsHeldBackWhileARewardedVideoPlays) {
    warm_up();
    ads.show_rewarded(AdNetwork::primary, counting());
    ads.show_app_open(true);
    EXPECT_EQ(overlay_slots(), (std::vector<AdSlot>{AdSlot::rewarded}));
    ads.advance(15.0f);
    EXPECT_EQ(rewarded, 1);

    // The same call succeeds once the video has ended, so it was the video that held the ad back
    // and not a missing load.
    ads.show_app_open(true);
    ASSERT_EQ(overlay_slots(), (std::vector<AdSlot>{AdSlot::app_open}));
    EXPECT_EQ(ads.visible_overlays()[0].creative, "house_welcome_back");
}

TEST(AdRecorder, RecordsCallsInOrderAndAnswersAsSet) {
    AdRecorder recorder;
    int ready = 0;
    int rewarded = 0;
    int failed = 0;
    recorder.initialise(house_units(), true, [&] { ++ready; });
    // This sets the answer for later queries and is not itself a call on the plug-in, so it leaves
    // no entry in the log below.
    recorder.set_rewarded_ready(AdNetwork::primary, true);
    recorder.hide_banner(BannerSlot::standard);
    recorder.show_banner(BannerSlot::large, ad_size::medium_rectangle, AdPosition::top_left);
    EXPECT_TRUE(recorder.is_rewarded_ready(AdNetwork::primary));
    EXPECT_FALSE(recorder.is_rewarded_ready(AdNetwork::fallback));
    recorder.show_rewarded(AdNetwork::primary, {[&] { ++rewarded; }, [&] { ++failed; }});
    recorder.show_app_open(false);

    // Queries are logged like commands, and banner sizes are written as width x height.
    EXPECT_EQ(recorder.call_log(), (std::vector<std::string>{
                                       "initialise(consent true)",
                                       "hide_banner(standard)",
                                       "show_banner(large, 300x250, top_left)",
                                       "is_rewarded_ready(primary)",
                                       "is_rewarded_ready(fallback)",
                                       "show_rewarded(primary)",
                                       "show_app_open(personalised false)",
                                   }));
    EXPECT_EQ(recorder.units(), house_units());
    EXPECT_EQ(recorder.count(AdOperation::is_rewarded_ready), 2u);

    // Completion runs the stored callback once and returns true. With nothing left to complete it
    // returns false and ready stays at 1.
    EXPECT_TRUE(recorder.complete_initialisation());
    EXPECT_FALSE(recorder.complete_initialisation());
    EXPECT_EQ(ready, 1);

    // The flag chooses between reward and failure. Finishing ends the pending request, so the
    // second call finds none and must not touch the failure counter.
    EXPECT_TRUE(recorder.finish_rewarded(true));
    EXPECT_FALSE(recorder.finish_rewarded(false));
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 0);

    // Makes the earlier callbacks pending again, so this finish can raise failed from 0 to 1.
    recorder.show_rewarded_with_last_callbacks(AdNetwork::fallback);
    EXPECT_TRUE(recorder.finish_rewarded(false));
    EXPECT_EQ(failed, 1);
}

}  // namespace
}  // namespace engine
