// The ad layer: consent at start-up, delayed banner shows in real time, hides
// that win over waiting shows, hide-and-restore, rewarded network choice and
// the single surviving instances.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/runner/headless_runner.h"
#include "engine/services/ad_recorder.h"
#include "engine/services/services.h"
#include "game/ads/AdsMaster.h"
#include "game/ads/AdsWrapper.h"

using engine::AdOperation;
using engine::AdPosition;
using Calls = std::vector<std::string>;

namespace {

// Each test drives a real World through a HeadlessRunner at 60 steps a second, with a recorder
// standing in for the ad plug-in. Checks then read three things: the calls the recorder logged,
// the captured log lines, and the state the wrapper reports. world, runner and wrapper stay null
// until start_ads() runs, so a test has to call it before using them, and may call it again for a
// fresh start.
struct AdsFixture : ::testing::Test {
    engine::ScopedPrefs prefs;
    engine::AdRecorder& ads = engine::install_service<engine::AdRecorder>();
    engine::LogCapture log;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::HeadlessRunner> runner;
    // Points into an object owned by the world. Each start_ads() call makes the old value stale
    // and sets it again, or leaves it null when no wrapper is wanted.
    AdsWrapper* wrapper = nullptr;

    // The runner was built on the world, so it goes first. The world must then go by hand, because
    // the members are destroyed only after this body, and by then reset_services() would already
    // have run while the ad components were still alive.
    ~AdsFixture() override {
        runner.reset();
        world.reset();
        engine::reset_services();
    }

    // A fresh world whose front-end scene holds the ad object with both components, started.
    void start_ads(bool with_wrapper = true) {
        // Both old objects are dropped before new ones are made. Assigning a new world straight
        // over the old one would build it while the old one, and its ad object, still existed.
        runner.reset();
        world.reset();
        world = std::make_unique<engine::World>();
        runner = std::make_unique<engine::HeadlessRunner>(*world, 1.0f / 60.0f);
        wrapper = nullptr;
        // The unit ids are set inside the load callback, so they are in place before the first
        // frame runs.
        world->load_scene_now("splash", [&](engine::Scene& s) {
            engine::Object& o = s.create_object("Ads");
            o.add_component<AdsMaster>();
            if (with_wrapper) {
                wrapper = &o.add_component<AdsWrapper>();
                wrapper->units.primary_app_id = "test-app";
                wrapper->units.large_banner = "test-large";
            }
        });
        // By the end of this frame the wrapper has asked the plug-in to initialise. Clearing the
        // calls removes that entry, so tests start from an empty call list. The log is not
        // cleared, so a test that needs it empty does that itself.
        runner->frame();
        ads.clear_calls();
    }

    // Real seconds from now until the plug-in is asked to show a banner (nullopt if not within `limit`).
    std::optional<double> seconds_until_show(double limit = 1.0) {
        // Real time keeps running at time scale 0, so this also measures delays while the game is
        // paused.
        const double start = world->clock().real_time();
        // Counting from the present number means a show recorded earlier does not end the wait.
        const std::size_t before = ads.count(AdOperation::show_banner);
        // The limit becomes a number of frames: 1.0 s gives 60 + 1 = 61. Time moves in whole
        // frames, so a measured delay is only exact to about 1/60 s.
        const bool shown = runner->run_until([&] { return ads.count(AdOperation::show_banner) > before; },
                                            static_cast<int>(limit * 60) + 1);
        if (!shown) return std::nullopt;
        return world->clock().real_time() - start;
    }
};

TEST_F(AdsFixture, InitialisesWithConsentOnlyForOneAndLogsWhenThePluginIsReady) {
    struct Case {
        std::optional<int> stored;
        bool consent;
        std::string line;
    };
    // Only a stored 1 gives consent. A missing key behaves like a stored 0, while 2 and -1 are
    // logged as they are but still count as no consent.
    const Case cases[] = {
        {std::nullopt, false, "Initialized with consent : 0"},
        {0, false, "Initialized with consent : 0"},
        {1, true, "Initialized with consent : 1"},
        {2, false, "Initialized with consent : 2"},
        {-1, false, "Initialized with consent : -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The cases share one store, so it is emptied first. With nullopt the key is then truly
        // absent, not left over from another case.
        prefs.store().delete_all();
        if (c.stored) prefs.store().set_int("setConsent", *c.stored);
        ads.clear_calls();
        log.clear();
        {
            // This world lives only to the end of the inner block. The plug-in reports ready after
            // that, so the log line has to come out with the wrapper already destroyed.
            engine::World own;
            engine::HeadlessRunner run{own};
            own.load_scene_now("splash", [&](engine::Scene& s) {
                auto& w = s.create_object("Ads").add_component<AdsWrapper>();
                w.units.primary_app_id = "from-settings";
            });
            run.frame();
            ASSERT_EQ(ads.call_log(), Calls{std::string("initialise(consent ") + (c.consent ? "true" : "false") + ")"});
            EXPECT_EQ(ads.units().primary_app_id, "from-settings");
            // Asking for initialisation logs nothing yet; the line waits for the plug-in's answer.
            EXPECT_FALSE(log.contains("Initialized with consent"));
        }
        // The plug-in may report long after; the line still comes, exactly once.
        ASSERT_TRUE(ads.complete_initialisation());
        EXPECT_EQ(log.count("Initialized with consent"), 1u);
        EXPECT_TRUE(log.contains(engine::LogLevel::info, c.line));
    }
}

TEST_F(AdsFixture, BigBannerWhilePausedShowsInRealTimeAfterTheOldBannersAreGone) {
    start_ads();
    // Scaled time now stands still, so the banner can only appear if its delay counts real time.
    world->clock().set_time_scale(0.0f);
    AdsMaster::Instance->ShowBigBanner();
    // Only the standard slot is hidden during the call itself. The large slot's hide and the show
    // follow later, and the current banner stays Nothing until the show has happened.
    EXPECT_EQ(ads.call_log(), Calls{"hide_banner(standard)"});
    EXPECT_EQ(wrapper->currentBanner(), CurrentBanner::Nothing);

    const auto shown_after = seconds_until_show();
    ASSERT_TRUE(shown_after);
    // The tolerance is one and a half frames, 0.025 s, because the show can only land on a frame
    // boundary.
    EXPECT_NEAR(*shown_after, 0.2, 1.5 / 60.0);
    // The order matters here: both slots are hidden before the new banner is shown, so two banners
    // never overlap.
    EXPECT_EQ(ads.call_log(),
              (Calls{"hide_banner(standard)", "hide_banner(large)", "show_banner(large, 300x250, top_left)"}));
    EXPECT_EQ(wrapper->currentBanner(), CurrentBanner::Big);
    EXPECT_EQ(wrapper->prevoisAdSize(), engine::ad_size::medium_rectangle);
    EXPECT_EQ(wrapper->prevoisAdPos(), AdPosition::top_left);
}

TEST_F(AdsFixture, MasterBannerPutsTheStandardSizeInTheLargeSlotAtTopCentre) {
    start_ads();
    AdsMaster::Instance->ShowBanner();
    const auto shown_after = seconds_until_show();
    ASSERT_TRUE(shown_after);
    EXPECT_NEAR(*shown_after, 0.2, 1.5 / 60.0);
    EXPECT_EQ(ads.calls().back(), (engine::AdCall{.operation = AdOperation::show_banner,
                                                  .slot = engine::BannerSlot::large,
                                                  .size = engine::ad_size::banner,
                                                  .position = AdPosition::top_center}));
    // Big stands for the large slot, not the size: the banner shown here is only 320x50.
    EXPECT_EQ(wrapper->currentBanner(), CurrentBanner::Big);
}

TEST_F(AdsFixture, StandardSlotShowsAfterElevenHundredths) {
    start_ads();
    wrapper->ShowBanner(engine::ad_size::banner, AdPosition::top_center);
    const auto shown_after = seconds_until_show();
    ASSERT_TRUE(shown_after);
    // 0.11 s is 6.6 frames, so the show is expected around the seventh frame, at about 0.117 s,
    // which is within the tolerance.
    EXPECT_NEAR(*shown_after, 0.11, 1.5 / 60.0);
    EXPECT_EQ(ads.calls().back().slot, engine::BannerSlot::standard);
    EXPECT_EQ(wrapper->currentBanner(), CurrentBanner::Smart);
}

TEST_F(AdsFixture, TwoShowsATenthApartBothShowAndTheLastSizeAndPositionWin) {
    start_ads();
    AdsMaster::Instance->ShowBigBanner();
    // The first show is due at 0.2 s and the second, asked for at 0.1 s, at 0.3 s. The second
    // request thus arrives while the first is waiting and must not cancel it. The run ends at 0.6
    // s, after both.
    runner->run_seconds(0.1);
    AdsMaster::Instance->ShowBanner();
    runner->run_seconds(0.5);
    Calls shows;
    for (const std::string& call : ads.call_log())
        if (call.starts_with("show_banner")) shows.push_back(call);
    EXPECT_EQ(shows, (Calls{"show_banner(large, 300x250, top_left)", "show_banner(large, 320x50, top_center)"}));
    EXPECT_EQ(wrapper->currentBanner(), CurrentBanner::Big);
    EXPECT_EQ(wrapper->prevoisAdSize(), engine::ad_size::banner);
    EXPECT_EQ(wrapper->prevoisAdPos(), AdPosition::top_center);
}

// Pausing and resuming within 0.2 s must not leave the large banner over the game.
TEST_F(AdsFixture, AHideFromTheGameCancelsShowsStillWaitingButNotLaterOnes) {
    struct Hide {
        const char* name;
        std::function<void(AdsWrapper&)> call;
    };
    // The façade and each of the wrapper's hide methods must cancel alike, so they all go through
    // the same steps.
    const Hide hides[] = {
        {"AdsMaster.HideAllBanner", [](AdsWrapper&) { AdsMaster::Instance->HideAllBanner(); }},
        {"HideAllBanner", [](AdsWrapper& w) { w.HideAllBanner(); }},
        {"HideBanner", [](AdsWrapper& w) { w.HideBanner(); }},
        {"HideBigBanner", [](AdsWrapper& w) { w.HideBigBanner(); }},
        {"HideCurrentBanner", [](AdsWrapper& w) { w.HideCurrentBanner(); }},
    };
    for (const Hide& hide : hides) {
        SCOPED_TRACE(hide.name);
        start_ads();
        world->clock().set_time_scale(0.0f);
        AdsMaster::Instance->ShowBigBanner();
        // Two shows are now asked for, with delays of 0.2 s for the large slot and 0.11 s for the
        // standard one. After 0.1 s neither is due, so the hide below meets both before they can
        // show.
        wrapper->ShowBanner(engine::ad_size::banner, AdPosition::top_center);
        runner->run_seconds(0.1);
        world->clock().set_time_scale(1.0f);
        hide.call(*wrapper);
        // The wait lasts a full second, far beyond both delays, so a show that was merely
        // postponed would be caught too.
        EXPECT_FALSE(seconds_until_show());
        EXPECT_EQ(wrapper->currentBanner(), CurrentBanner::Nothing);

        // A show asked for after the hide is not touched by it (nor by its delayed large-slot hide).
        hide.call(*wrapper);
        // The show is asked for in the same frame as the hide. A cancel that also caught later
        // requests, or a late hide landing after the banner, would break the checks below.
        AdsMaster::Instance->ShowBigBanner();
        EXPECT_TRUE(seconds_until_show());
        runner->run_seconds(0.5);
        // The count runs from start_ads(), so a total of one also proves that the two cancelled
        // shows never came through.
        EXPECT_EQ(ads.count(AdOperation::show_banner), 1u);
        EXPECT_EQ(wrapper->currentBanner(), CurrentBanner::Big);
    }
}

TEST_F(AdsFixture, HideAllHidesTheLargeSlotAFewHundredthsLater) {
    start_ads();
    AdsMaster::Instance->ShowBigBanner();
    runner->run_seconds(0.5);
    ads.clear_calls();
    wrapper->HideAllBanner();
    // The state changes at once, although the large slot itself is hidden only a little later.
    EXPECT_EQ(wrapper->currentBanner(), CurrentBanner::Nothing);
    EXPECT_EQ(ads.call_log(), Calls{"hide_banner(standard)"});
    // The two runs bracket the delay: nothing more at 0.03 s, and the large slot hidden by 0.07 s.
    runner->run_seconds(0.03);
    EXPECT_EQ(ads.call_log(), Calls{"hide_banner(standard)"});
    runner->run_seconds(0.04);
    EXPECT_EQ(ads.call_log(), (Calls{"hide_banner(standard)", "hide_banner(large)"}));

    // The façade's hide-all does both at once.
    ads.clear_calls();
    AdsMaster::Instance->HideAllBanner();
    EXPECT_EQ(ads.call_log(), (Calls{"hide_banner(standard)", "hide_banner(large)"}));
}

TEST_F(AdsFixture, HideCurrentBannerRemembersWhatWasShownAndShowsItAgain) {
    struct Case {
        const char* name;
        std::function<void(AdsWrapper&)> show;
        CurrentBanner banner;
        std::string hide_call;
        std::string show_call;
    };
    // Each case names the slot it uses, the one hide expected for it, and the show that must come
    // back with the same size and position.
    const Case cases[] = {
        {"standard slot", [](AdsWrapper& w) { w.ShowBanner(engine::ad_size::banner, AdPosition::top_left); },
         CurrentBanner::Smart, "hide_banner(standard)", "show_banner(standard, 320x50, top_left)"},
        {"large slot", [](AdsWrapper&) { AdsMaster::Instance->ShowBigBanner(); }, CurrentBanner::Big,
         "hide_banner(large)", "show_banner(large, 300x250, top_left)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_ads();
        // Without this switch ShowPreviousCurrentBanner() does nothing, as a later test checks.
        wrapper->RespawnPreviousBanner = true;
        c.show(*wrapper);
        runner->run_seconds(0.5);
        ASSERT_EQ(wrapper->currentBanner(), c.banner);

        ads.clear_calls();
        wrapper->HideCurrentBanner();
        runner->run_seconds(0.5);
        // Half a second has passed, so this also rules out a delayed hide of the other slot. Only
        // the slot in use is touched.
        EXPECT_EQ(ads.call_log(), Calls{c.hide_call});
        EXPECT_EQ(wrapper->currentBanner(), CurrentBanner::Nothing);
        EXPECT_EQ(wrapper->previousBanner(), c.banner);

        ads.clear_calls();
        log.clear();
        wrapper->ShowPreviousCurrentBanner();
        EXPECT_TRUE(log.contains(engine::LogLevel::info, "we will show their ads again"));
        runner->run_seconds(0.5);
        // Only the last call is compared, because showing a banner can record hides before it.
        EXPECT_EQ(ads.call_log().back(), c.show_call);
        EXPECT_EQ(wrapper->currentBanner(), c.banner);
    }
}

TEST_F(AdsFixture, HideCurrentBannerWithNothingShownHidesAllAndLeavesNothingToShow) {
    start_ads();
    wrapper->RespawnPreviousBanner = true;
    // With no current banner there is no single slot to hide, so both are: the standard one at
    // once and the large one within the 0.1 s run.
    wrapper->HideCurrentBanner();
    runner->run_seconds(0.1);
    EXPECT_EQ(ads.call_log(), (Calls{"hide_banner(standard)", "hide_banner(large)"}));
    EXPECT_EQ(wrapper->previousBanner(), CurrentBanner::Nothing);

    ads.clear_calls();
    wrapper->ShowPreviousCurrentBanner();
    runner->run_seconds(0.5);
    EXPECT_TRUE(ads.calls().empty());
    EXPECT_TRUE(log.contains(engine::LogLevel::info, "No Ad to show"));
    // This line is logged even though nothing is shown, so it tells only that respawning is on,
    // not that a banner follows.
    EXPECT_TRUE(log.contains(engine::LogLevel::info, "we will show their ads again"));
}

TEST_F(AdsFixture, ShowPreviousBannerDoesNothingUnlessRespawnIsSet) {
    start_ads();
    AdsMaster::Instance->ShowBigBanner();
    runner->run_seconds(0.5);
    // A banner really was shown and hidden, so there is something to restore. Only the unset
    // RespawnPreviousBanner holds it back.
    wrapper->HideCurrentBanner();
    ads.clear_calls();
    log.clear();
    wrapper->ShowPreviousCurrentBanner();
    runner->run_seconds(0.5);
    EXPECT_TRUE(ads.calls().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AdsFixture, RewardedVideoComesFromThePrimaryNetworkWhenReadyElseTheFallback) {
    struct Case {
        bool primary_ready;
        const char* line;
        std::string show_call;
    };
    const Case cases[] = {
        {true, "manhoos : isRewardedAdAvailable : True", "show_rewarded(primary)"},
        {false, "manhoos : isRewardedAdAvailable : False", "show_rewarded(fallback)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        start_ads();
        log.clear();
        ads.set_rewarded_ready(engine::AdNetwork::primary, c.primary_ready);
        // The fallback is ready in both cases, so the choice depends on the primary network alone.
        ads.set_rewarded_ready(engine::AdNetwork::fallback, true);
        Calls outcome;
        wrapper->ShowRewardedAd([&] { outcome.push_back("success"); }, [&] { outcome.push_back("failure"); });
        // Only the primary network is asked whether it is ready; the fallback is shown without a
        // question.
        EXPECT_EQ(ads.call_log(), (Calls{"is_rewarded_ready(primary)", c.show_call}));
        EXPECT_TRUE(log.contains(engine::LogLevel::info, c.line));
        // Neither callback may run before the video has finished.
        EXPECT_TRUE(outcome.empty());
        ASSERT_TRUE(ads.finish_rewarded(true));
        wrapper->ShowRewardedAd([&] { outcome.push_back("success"); }, [&] { outcome.push_back("failure"); });
        ASSERT_TRUE(ads.finish_rewarded(false));
        // Each request runs exactly one of its two callbacks: the first ended well, the second did
        // not.
        EXPECT_EQ(outcome, (Calls{"success", "failure"}));
    }
}

TEST_F(AdsFixture, RewardedNotAvailableReplaysTheLastRequestOnTheFallbackOnlyIfPresent) {
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "fallback present" : "no fallback");
        start_ads();
        ads.set_fallback_present(present);
        int rewarded = 0;
        wrapper->ShowRewardedAd([&] { ++rewarded; }, [] {});
        // This request ends without a reward, so the counter is still 0 when the replay starts.
        ads.finish_rewarded(false);
        ads.clear_calls();
        wrapper->RewardedAdNotAvailable();
        EXPECT_EQ(ads.count(AdOperation::show_rewarded_with_last_callbacks), present ? 1u : 0u);
        if (present) {
            EXPECT_EQ(ads.calls().back().network, engine::AdNetwork::fallback);
            ASSERT_TRUE(ads.finish_rewarded(true));
            // The replay passes no callbacks of its own. The count reaches 1 because the success
            // callback of the first request is used again.
            EXPECT_EQ(rewarded, 1);
        }
    }
}

TEST_F(AdsFixture, InterstitialAndTheSceneButtonsReachThePlugin) {
    start_ads();
    AdsMaster::Instance->ShowInterstitia();
    EXPECT_EQ(ads.call_log(), Calls{"show_interstitial()"});

    ads.clear_calls();
    wrapper->ThoraAlagSeCallKAro();
    // This button goes straight to the plug-in, with no hide first and no delay, and the wrapper's
    // current banner does not change.
    EXPECT_EQ(ads.call_log(), Calls{"show_banner(large, 300x250, top_center)"});
    EXPECT_EQ(wrapper->currentBanner(), CurrentBanner::Nothing);

    wrapper->TestingBigBannerButton();
    // The direct show above is already counted, so this waits for a new one.
    EXPECT_TRUE(seconds_until_show());
    EXPECT_EQ(ads.call_log().back(), "show_banner(large, 300x250, top_center)");
    wrapper->TestingBannerButton();
    EXPECT_TRUE(seconds_until_show());
    EXPECT_EQ(ads.call_log().back(), "show_banner(standard, 320x50, top_center)");
}

TEST_F(AdsFixture, MasterDropsEveryCallWhileThereIsNoWrapper) {
    start_ads(/*with_wrapper=*/false);
    ASSERT_TRUE(AdsMaster::Instance);
    AdsMaster::Instance->ShowBanner();
    AdsMaster::Instance->ShowBigBanner();
    AdsMaster::Instance->ShowInterstitia();
    AdsMaster::Instance->HideAllBanner();
    AdsMaster::Instance->ShowReward();
    AdsMaster::Instance->GiveReward();
    // Banner shows are normally delayed, so the run gives a late call time to appear before the
    // list is checked.
    runner->run_seconds(0.5);
    EXPECT_TRUE(ads.calls().empty());
    EXPECT_FALSE(log.contains(engine::LogLevel::error, ""));
}

TEST_F(AdsFixture, OneOfEachSurvivesReloadsAndASecondWrapperRemovesItself) {
    start_ads();
    AdsMaster* master = AdsMaster::Instance.get();
    ASSERT_EQ(AdsWrapper::Instance(), wrapper);

    // Reloading the front end brings a fresh copy of the ad object.
    AdsMaster* second_master = nullptr;
    world->load_scene_now("splash", [&](engine::Scene& s) {
        engine::Object& o = s.create_object("Ads again");
        second_master = &o.add_component<AdsMaster>();
        o.add_component<AdsWrapper>();
    });
    // The extra ad object needs frames to remove itself. Afterwards second_master may be compared
    // as an address but not dereferenced.
    runner->run_frames(2);
    EXPECT_EQ(world->find("Ads again"), nullptr);
    EXPECT_NE(world->find("Ads"), nullptr);
    EXPECT_EQ(AdsWrapper::Instance(), wrapper);
    EXPECT_EQ(AdsMaster::Instance.get(), master);
    EXPECT_NE(second_master, master);
    // start_ads() cleared the first initialise call, so zero means the second wrapper left without
    // initialising the plug-in again.
    EXPECT_EQ(ads.count(AdOperation::initialise), 0u);

    // Delayed shows keep running on the surviving object across a level load.
    AdsMaster::Instance->ShowBigBanner();
    // The level loads while the show is still waiting out its 0.2 s, so the object that runs the
    // delay has to outlive the scene change.
    world->load_scene_now("GamePlay", [](engine::Scene& s) { s.create_object("Level"); });
    EXPECT_TRUE(seconds_until_show());
}

// This test needs to end the world partway through, so it uses its own block instead of the
// fixture.
TEST(AdsInstances, ReadEmptyOnceTheirWorldIsGone) {
    engine::ScopedPrefs prefs;
    engine::install_service<engine::AdRecorder>();
    {
        engine::World world;
        world.load_scene_now("splash", [](engine::Scene& s) {
            engine::Object& o = s.create_object("Ads");
            o.add_component<AdsMaster>();
            o.add_component<AdsWrapper>();
        });
        world.tick(1.0f / 60.0f);
        ASSERT_NE(AdsWrapper::Instance(), nullptr);
        ASSERT_TRUE(AdsMaster::Instance);
    }
    // The instances must read as empty here, not point at components destroyed with the world.
    EXPECT_EQ(AdsWrapper::Instance(), nullptr);
    EXPECT_FALSE(AdsMaster::Instance);
    engine::reset_services();
}

}  // namespace
