// The desktop's handles on a running mission, on the real level scene: the
// briefing autopilot behind --zoom and --outcome, the scripted shot behind
// --fire-frame, Escape as the Back key, and the pause on losing focus.

#include <gtest/gtest.h>

#include "app/game_controls.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/runner/headless_runner.h"
#include "engine/services/ad_recorder.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/services.h"
#include "engine/ui/slider.h"
#include "game/mission/gunCustom.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/game_world.h"
#include "game/scenes/scene_names.h"

namespace {

// Loads the level scene anew for every test. The members' order matters: the runner refers to the
// world and so follows it, and prefs is built before the world and destroyed after it.
class GameControlsTest : public ::testing::Test {
protected:
    GameControlsTest() {
        // The recorders go in before the world is prepared, and the level number is set before the
        // scene loads, so whatever the loading reads is already in place.
        engine::install_service<engine::AnalyticsRecorder>();
        engine::install_service<engine::AdRecorder>();
        game::prepare_world(world);
        playerUtilityStore::SetCurrentSelectedLevelNo(1);
        world.load_scene_now(1);
    }
    // Runs before the members are destroyed, so the world is still alive while the services are
    // reset.
    ~GameControlsTest() override { engine::reset_services(); }

    bool open(const char* panel) const { return world.find(panel) != nullptr; }
    // Frames with the autopilot until it is done (or a limit).
    bool fly(app::BriefingAutopilot& pilot, int max_frames = 600) {
        // The pilot acts before the frame that should see its input. The limit turns a pilot that
        // never finishes into a false result instead of an endless loop.
        for (int i = 0; i < max_frames && !pilot.done(); ++i) {
            pilot.before_frame(world);
            runner.frame();
        }
        return pilot.done();
    }

    engine::ScopedPrefs prefs;
    engine::World world;
    engine::HeadlessRunner runner{world};
};

TEST_F(GameControlsTest, AutopilotPressesOkOnceItShowsAndSetsTheZoom) {
    app::BriefingAutopilot pilot(1);
    ASSERT_TRUE(fly(pilot));
    EXPECT_GT(world.frame_count(), 30u) << "OK shows only once the objective is typed";
    EXPECT_TRUE(open(game::names::in_game_panel));
    EXPECT_FALSE(open(game::names::briefing_panel));
    EXPECT_TRUE(open("Scope"));
    EXPECT_FALSE(open("Crosshair"));
    // Zoom step 1 has to reach the slider itself, besides swapping the crosshair for the scope.
    EXPECT_FLOAT_EQ(world.find_first<gunCustom>()->_sli_zoominglsider->value(), 1.0f);
}

TEST_F(GameControlsTest, ZoomStepZeroKeepsTheCrosshair) {
    app::BriefingAutopilot pilot(0);
    ASSERT_TRUE(fly(pilot));
    EXPECT_TRUE(open(game::names::in_game_panel));
    EXPECT_TRUE(open("Crosshair"));
    EXPECT_FALSE(open("Scope"));
}

TEST_F(GameControlsTest, AutopilotEndsTheMissionAsAsked) {
    struct Case {
        app::Outcome outcome;
        const char* panel;
    };
    for (const Case c : {Case{app::Outcome::complete, game::names::level_complete_panel}, Case{app::Outcome::time, game::names::level_failed_panel},
                         Case{app::Outcome::bullets, game::names::level_failed_panel}, Case{app::Outcome::health, game::names::level_failed_panel},
                         Case{app::Outcome::wrong_target, game::names::level_failed_panel}}) {
        SCOPED_TRACE(c.panel);
        // Reloading gives each outcome a fresh mission, since the previous case left an end panel
        // open.
        world.load_scene_now(1);
        runner.frame();  // the mission starts and hides the briefing's OK
        app::BriefingAutopilot pilot(0, c.outcome);
        ASSERT_TRUE(fly(pilot));
        // The pilot may be done before the end panel opens, so the panel gets up to 300 more
        // frames to appear.
        EXPECT_TRUE(runner.run_until([&] { return open(c.panel); }, 60 * 5));
    }
}

TEST_F(GameControlsTest, TheScriptedShotFiresAtItsFrameAndOnlyWhenTheFireButtonShows) {
    const auto bullets = [&] {
        int n = 0;
        // Counts live bullet objects by exact name; the comparison adds 1 for a match and 0
        // otherwise.
        world.scene().for_each_object([&](engine::Object& o) { n += o.name() == "AS_Bullet 2 small(Clone)"; });
        return n;
    };
    app::BriefingAutopilot pilot(0);
    ASSERT_TRUE(fly(pilot));
    // A second into play, when the rifle is ready to fire.
    const int at = static_cast<int>(world.frame_count()) + 60;
    // The shot takes an absolute frame number, not a delay, which is why the current frame count
    // is added above.
    app::ScriptedShot shot(at);
    // The last pass starts at frame at - 1, so the loop ends with the finger pressed but not yet
    // lifted. The extra before_frame() and frame() below, at frame at itself, lift it and let the
    // bullet appear.
    while (static_cast<int>(world.frame_count()) < at) {
        shot.before_frame(world);
        runner.frame();
    }
    EXPECT_EQ(bullets(), 0) << "the finger is down; the shot goes as it lifts";
    shot.before_frame(world);
    runner.frame();
    EXPECT_TRUE(shot.done());
    EXPECT_EQ(bullets(), 1);

    // Before the briefing is closed there is no fire button to press.
    world.load_scene_now(1);
    // The reload has also removed the bullet fired above, so a count of 0 here means that no new
    // one was made. A shot that finds no button still reports done, so a caller waiting on done()
    // isn't held up.
    app::ScriptedShot early(3);
    for (int i = 0; i < 5; ++i) {
        early.before_frame(world);
        runner.frame();
    }
    EXPECT_TRUE(early.done());
    EXPECT_EQ(bullets(), 0);
}

TEST_F(GameControlsTest, BackPausesAndResumesOnlyAMissionInPlay) {
    runner.run_frames(5);
    EXPECT_FALSE(app::press_back(world)) << "the briefing has no Back";
    EXPECT_TRUE(open(game::names::briefing_panel));

    app::BriefingAutopilot pilot(0);
    ASSERT_TRUE(fly(pilot));
    // press_back() returns whether it had anything to act on. The panel and the time scale are
    // checked with no frame run in between, so the change has to happen within the call.
    EXPECT_TRUE(app::press_back(world));
    EXPECT_TRUE(open(game::names::pause_panel));
    EXPECT_EQ(world.clock().time_scale(), 0.0f);
    EXPECT_TRUE(app::press_back(world));
    EXPECT_TRUE(open(game::names::in_game_panel));
    EXPECT_EQ(world.clock().time_scale(), 1.0f);
}

TEST_F(GameControlsTest, LosingFocusPausesAMissionInPlayOnce) {
    runner.run_frames(5);
    EXPECT_FALSE(app::pause_running_mission(world)) << "nothing to pause during the briefing";
    app::BriefingAutopilot pilot(0);
    ASSERT_TRUE(fly(pilot));
    EXPECT_TRUE(app::pause_running_mission(world));
    EXPECT_TRUE(open(game::names::pause_panel));
    // Unlike press_back(), a second call must not toggle: it returns false and leaves the panel
    // and the zero time scale as they are, so losing focus twice can't resume the mission.
    EXPECT_FALSE(app::pause_running_mission(world)) << "a paused mission stays paused";
    EXPECT_EQ(world.clock().time_scale(), 0.0f);
}

}  // namespace
