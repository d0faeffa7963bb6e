// The action camera: slow motion in real seconds and the hand-back to normal
// speed, the pause screen's hand-over of the time scale, the physics step that
// follows the time scale, the camera takeover and hand-back in the real level,
// the preset choice, and wall avoidance.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/runner/headless_runner.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_ActionPreset.h"
#include "game/bullet/AS_BulletHiter.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"
#include "game/scenes/scene_names.h"
#include "support/level_fixture.h"

namespace {

using engine::Vec3;

// Counts the physics steps it is given.
class StepCounter : public engine::Component {
    ENGINE_COMPONENT(StepCounter)
public:
    // Public so that a test can zero it and count over a stretch of its own.
    int steps = 0;

private:
    void fixed_update() override { ++steps; }
};

// An action camera alone in a scene, run at 60 frames per real second.
struct TimeControl : ::testing::Test {
    engine::World world;
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    AS_ActionCamera* camera = nullptr;
    StepCounter* counter = nullptr;

    TimeControl() {
        world.load_scene_now("TimeControl", [&](engine::Scene& scene) {
            engine::Object& o = scene.create_object("ActionCamera");
            camera = &o.add_component<AS_ActionCamera>();
            counter = &o.add_component<StepCounter>();
        });
        // One frame passes before each test body, so the tests call a camera that has already been
        // through a frame.
        runner.frame();
    }
    float scale() { return world.clock().time_scale(); }
    // Durations are measured on the real clock, because slow motion stretches the scaled one.
    double now() { return world.clock().real_time(); }
    // Frames until `seconds` of real time have passed since `from`.
    void run_until_real(double from, double seconds) {
        // Stops on the first frame at or past the mark. The frame limit keeps a condition that is
        // never met from running on: 2.0 seconds allow 2.0 * 60 + 10 = 130 frames.
        runner.run_until([&] { return now() - from >= seconds; }, static_cast<int>(seconds * 60.0) + 10);
    }
};

// The scale changes inside the call itself, while the physics step is checked after a frame has
// run. The step has to stay in proportion to the scale through both the hold and the climb.
TEST_F(TimeControl, SlowmotionNowHoldsForItsRealSecondsThenEasesHalfwayBackEachFrame) {
    const double start = now();
    camera->SlowmotionNow(0.05f, 15.0f);
    EXPECT_FLOAT_EQ(scale(), 0.05f);
    runner.frame();
    EXPECT_FLOAT_EQ(world.clock().fixed_delta_time(), 0.05f * engine::Clock::default_fixed_delta_time);

    run_until_real(start, 14.9);
    EXPECT_FLOAT_EQ(scale(), 0.05f);
    // The frame that reaches the duration still holds the target; the ones after climb halfway to 1.
    run_until_real(start, 15.0);
    EXPECT_FLOAT_EQ(scale(), 0.05f);
    std::vector<float> climb;
    for (int frame = 0; frame < 3; ++frame) {
        runner.frame();
        climb.push_back(scale());
        EXPECT_FLOAT_EQ(world.clock().fixed_delta_time(), scale() * engine::Clock::default_fixed_delta_time);
    }
    // Each frame covers half of what is left to 1: 0.05 + 0.95 / 2 = 0.525, then 0.525 + 0.475 / 2
    // = 0.7625, then 0.88125.
    EXPECT_FLOAT_EQ(climb[0], 0.525f);
    EXPECT_FLOAT_EQ(climb[1], 0.7625f);
    EXPECT_FLOAT_EQ(climb[2], 0.88125f);
}

// The call leaves the scale alone and the frames do the work, each halving the distance to the
// target: from 1 toward 0.5 that gives 0.75, then 0.625.
TEST_F(TimeControl, SlowmotionEasesTowardItsTargetInsteadOfJumping) {
    camera->Slowmotion(0.5f, 2.0f);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    runner.frame();
    EXPECT_FLOAT_EQ(scale(), 0.75f);
    runner.frame();
    EXPECT_FLOAT_EQ(scale(), 0.625f);
}

// The second request comes 1.5 s into a 2 s slow motion. Asking for the same 0.2 changes nothing,
// so it ends at 2.0 s; asking for 0.3 starts a new 2 s, so it ends at 1.5 + 2.0 = 3.5 s.
TEST_F(TimeControl, SlowmotionOnceRestartsTheDurationOnlyForANewTarget) {
    struct Case {
        float second_target;
        double ends_after;
    };
    for (const Case c : {Case{0.2f, 2.0}, Case{0.3f, 3.5}}) {
        SCOPED_TRACE(c.second_target);
        const double start = now();
        camera->SlowmotionNow(0.2f, 2.0f);
        run_until_real(start, 1.5);
        camera->SlowmotionOnce(c.second_target, 2.0f);
        // The threshold lies above both targets, and the first frame of the climb already passes
        // it: 0.2 goes to 0.6 and 0.3 to 0.65. Crossing it thus marks the end of the hold to
        // within a few frames.
        runner.run_until([&] { return scale() > 0.35f; }, 400);
        EXPECT_NEAR(now() - start, c.ends_after, 0.05);
        // Sixty halvings bring the scale to 1 within float precision, which also gives the second
        // case a normal start.
        runner.run_seconds(1.0);
        EXPECT_FLOAT_EQ(scale(), 1.0f);
    }
}

// Fifty steps in a real second mean a normal step of 0.02 s. At scale 0.05 a real second holds
// only 0.05 s of scaled time, but the step shrinks to 0.001 s, so there are fifty again.
TEST_F(TimeControl, PhysicsStepsPerRealSecondStayTheSameInSlowMotion) {
    counter->steps = 0;
    runner.run_seconds(1.0);
    const int normal = counter->steps;
    camera->SlowmotionNow(0.05f, 5.0f);
    // The scaled time left over from normal speed is paid out in short steps first.
    runner.run_seconds(0.5);
    // Counting starts afresh once the leftover is gone. Up to 0.02 s can be carried over, which is
    // as many as 20 extra steps of 0.001 s and would spoil the comparison.
    counter->steps = 0;
    runner.run_seconds(1.0);
    EXPECT_EQ(normal, 50);
    EXPECT_NEAR(counter->steps, normal, 1);
}

// With the flag set, the camera must not ease the scale back to 1 by itself, so the zero set here
// survives. A slow motion request still wins for as long as it lasts.
TEST_F(TimeControl, AnotherTimeSystemKeepsItsScaleUntilAPresetTakesItOverForItsDuration) {
    world.clock().set_time_scale(0.0f);
    camera->HaveAnotherTimeSytem = true;
    runner.run_seconds(1.0);
    EXPECT_EQ(scale(), 0.0f);

    const double start = now();
    camera->SlowmotionNow(0.05f, 2.0f);
    run_until_real(start, 1.9);
    EXPECT_FLOAT_EQ(scale(), 0.05f);
    // Goes a little past the 2 s so that the hold is certainly over before the scale is set by
    // hand.
    run_until_real(start, 2.1);
    // Its duration over, the camera hands the time scale back and changes it no more.
    world.clock().set_time_scale(0.0f);
    runner.run_seconds(1.0);
    EXPECT_EQ(scale(), 0.0f);

    // Once the flag is cleared the usual easing resumes, and its first frame goes halfway from 0
    // to 1.
    camera->HaveAnotherTimeSytem = false;
    runner.frame();
    EXPECT_FLOAT_EQ(scale(), 0.5f);
}

// The action camera of the real level scene, with the mission running.
struct ActionLevel : test::LevelFixture {
    AS_ActionCamera* camera = nullptr;

    // Gets through the briefing to the running mission. The ASSERT checks only leave this
    // function, so the tests wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    void start_level(int level = 1) {
        load_level(level);
        camera = mission->_AS_ActionCamera.get();
        ASSERT_NE(camera, nullptr);
        ASSERT_GT(seconds_until([&] { return active(game::names::ok_brief_button); }), 0.0);
        ASSERT_TRUE(ui.tap(game::names::ok_brief_button));
        ASSERT_TRUE(active(game::names::in_game_panel));
    }
    engine::Camera& camera_on(const char* name) {
        engine::Object* o = world.find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o->get_component<engine::Camera>();
    }
    engine::Camera& own() { return *camera->object().get_component<engine::Camera>(); }
    // A takeover lasts as long as cameraTemp is set; the tests wait for it to clear before they
    // look at what was handed back.
    bool taken_over() { return camera->cameraTemp; }
};

// Here the real pause screen plays the other time system. A slow motion overrides its zero for 2
// s, after which the zero, put back by hand, must hold until the game is resumed.
TEST_F(ActionLevel, PauseAndResumeOwnTheTimeScaleUntilAPresetSlowsTimeDuringThePause) {
    ASSERT_NO_FATAL_FAILURE(start_level());
    ASSERT_TRUE(ui.tap(game::names::pause_button));
    runner.run_seconds(1.0);
    EXPECT_EQ(world.clock().time_scale(), 0.0f);

    const double start = now();
    camera->SlowmotionNow(0.05f, 2.0f);
    runner.run_seconds(1.0);
    EXPECT_FLOAT_EQ(world.clock().time_scale(), 0.05f);
    runner.run_until([&] { return now() - start > 2.1; }, 200);
    world.clock().set_time_scale(0.0f);
    runner.run_seconds(0.5);
    EXPECT_EQ(world.clock().time_scale(), 0.0f);

    // Resuming clears the flag, and time must be back at full speed within half a second.
    ASSERT_TRUE(ui.tap(game::names::resume_button));
    EXPECT_FALSE(camera->HaveAnotherTimeSytem);
    runner.run_seconds(0.5);
    EXPECT_FLOAT_EQ(world.clock().time_scale(), 1.0f);
}

TEST_F(ActionLevel, TakeoverSwitchesEveryOtherCameraAndListenerOffAndTheHandBackRestoresThem) {
    ASSERT_NO_FATAL_FAILURE(start_level());
    // The listener is added before the takeover so that switching it off and on again can be
    // watched along with the cameras.
    auto& listener = world.find("FPSCamera")->add_component<engine::AudioListener>();
    // These starting states are asserted first, since finding the cameras on again later proves
    // nothing unless they were on before.
    ASSERT_TRUE(camera_on("FPSCamera").enabled());
    ASSERT_TRUE(camera_on("GunView").enabled());
    ASSERT_FALSE(own().enabled());

    // No frame runs between this call and the checks below, so the switch has to be complete when
    // the call returns.
    camera->ActionBullet(10.0f);
    EXPECT_TRUE(taken_over());
    EXPECT_TRUE(own().enabled());
    EXPECT_FALSE(camera_on("FPSCamera").enabled());
    EXPECT_FALSE(camera_on("GunView").enabled());
    EXPECT_FALSE(listener.enabled());
    EXPECT_FALSE(active(game::names::in_game_panel));

    // Nothing else can bring a scope camera back during the takeover.
    camera_on("FPSCamera").set_enabled(true);
    // A single frame is enough for the takeover to switch the camera off again, so it is enforced
    // continually and not just at the start.
    runner.frame();
    EXPECT_FALSE(camera_on("FPSCamera").enabled());
    EXPECT_TRUE(own().enabled());

    // One frame of the ten seconds has already gone by, which the tolerance has to cover.
    EXPECT_NEAR(seconds_until([&] { return !taken_over(); }), 10.0, 0.05);
    EXPECT_FALSE(camera->InAction);
    EXPECT_TRUE(camera_on("FPSCamera").enabled());
    EXPECT_TRUE(camera_on("GunView").enabled());
    EXPECT_TRUE(listener.enabled());
    EXPECT_FALSE(own().enabled());
    EXPECT_TRUE(active(game::names::in_game_panel));
}

// When the set of cameras changes during a takeover, the hand-back does not restore them: the
// scope cameras stay off. The panel does not depend on that and still returns. The level is loaded
// anew for each case, so the cameras left off do not carry over.
TEST_F(ActionLevel, ACameraAddedOrRemovedDuringTheTakeoverLeavesCamerasAsTheyAreButThePanelReturns) {
    for (const bool add : {true, false}) {
        SCOPED_TRACE(add ? "added" : "removed");
        ASSERT_NO_FATAL_FAILURE(start_level());
        engine::Object* extra = nullptr;
        // The camera to be removed has to exist before the takeover begins, so that it is among
        // those present at the start.
        if (!add) {
            extra = &world.scene().create_object("ExtraCamera");
            extra->add_component<engine::Camera>();
        }
        camera->ActionBullet(1.0f);
        runner.frame();
        if (add)
            world.scene().create_object("ExtraCamera").add_component<engine::Camera>().set_enabled(false);
        else
            world.destroy(*extra);
        ASSERT_GT(seconds_until([&] { return !taken_over(); }), 0.0);
        EXPECT_FALSE(camera_on("FPSCamera").enabled());
        EXPECT_FALSE(camera_on("GunView").enabled());
        EXPECT_TRUE(active(game::names::in_game_panel));
    }
}

TEST_F(ActionLevel, TheHandBackLeavesThePanelOffOnceTheMissionStoppedItsHealthLoss) {
    ASSERT_NO_FATAL_FAILURE(start_level());
    camera->ActionBullet(1.0f);
    // Set after the takeover has begun, so the hand-back must read the flag when it ends and not
    // remember it from the start. Only the panel is affected; the cameras come back as usual.
    mission->_b_stopDecreaseHealthRoutine = true;
    ASSERT_GT(seconds_until([&] { return !taken_over(); }), 0.0);
    EXPECT_TRUE(camera_on("FPSCamera").enabled());
    EXPECT_FALSE(active(game::names::in_game_panel));
}

// Three kills are needed, so with two made the next shot is the final one. Slot 0 is for that shot
// when a kill is predicted and slot 1 for the rest. A slot missing from the list gives null: one
// kill with a single preset finds nothing in slot 1, and an empty list gives nothing even for the
// final shot.
TEST_F(ActionLevel, TheFinalKillShotWithAPredictedKillGetsTheFirstPresetEveryOtherShotTheSecond) {
    ASSERT_NO_FATAL_FAILURE(start_level());
    std::vector<engine::Handle<AS_ActionPreset>> presets;
    for (const char* name : {"FinalShotPreset", "OrdinaryShotPreset"})
        presets.emplace_back(world.scene().create_object(name).add_component<AS_ActionPreset>());
    const std::vector<engine::Handle<Gun>>& rifles = world.find_first<GunHanddle>()->Guns;

    struct Case {
        int killed;
        bool predicted_kill;
        std::size_t slots;
        int expected;  // index into the presets, -1 for none
    };
    for (const Case c : {Case{2, true, 2, 0}, Case{1, true, 2, 1}, Case{2, false, 2, 1}, Case{2, true, 1, 0},
                         Case{1, true, 1, -1}, Case{2, true, 0, -1}}) {
        SCOPED_TRACE(std::to_string(c.killed) + (c.predicted_kill ? " predicted" : " not predicted") +
                     ", slots " + std::to_string(c.slots));
        // Replaces the whole list, so no slot survives from the previous case.
        camera->ActionPresets.assign(presets.begin(), presets.begin() + static_cast<std::ptrdiff_t>(c.slots));
        mission->_f_NoOfEnimiesToKillThisLevel = 3.0f;
        mission->EnimiesKilledThisLevel = c.killed;
        // The prediction is written to each rifle, so the result does not depend on which one is
        // in hand.
        for (const auto& rifle : rifles) rifle->finalBreath = c.predicted_kill;
        // A new capture per case keeps a message from an earlier case from counting. The message
        // is expected only when the first preset is really returned, not merely when the shot is
        // the final one.
        engine::LogCapture log;
        AS_ActionPreset* chosen = camera->GetPresets();
        EXPECT_EQ(chosen, c.expected < 0 ? nullptr : presets[static_cast<std::size_t>(c.expected)].get());
        EXPECT_EQ(log.contains(engine::LogLevel::error, "yei final goli thi"), c.expected == 0);
    }
}

// A wall between the look-at point and the camera pulls the camera in; a hit zone never does.
TEST(ActionCameraWalls, AWallPullsTheCameraInButAHitZoneDoesNot) {
    // Both rounds use the same box; only the AS_BulletHiter component differs, so it alone decides
    // whether the camera moves.
    for (const bool hit_zone : {false, true}) {
        SCOPED_TRACE(hit_zone ? "hit zone" : "plain wall");
        engine::World world;
        world.add_system(std::make_unique<engine::PhysicsSystem>());
        engine::HeadlessRunner runner{world, 1.0f / 60.0f};
        AS_ActionCamera* camera = nullptr;
        world.load_scene_now("Walls", [&](engine::Scene& scene) {
            engine::Object& wall = scene.create_object("Wall");
            wall.transform().set_position({0.0f, 0.0f, -5.0f});
            // The box is 0.2 deep around z = -5, so its faces are at -5.1 and -4.9. The camera
            // starts behind it at -10 and, for a plain wall, must end at -4.9, the face toward the
            // look-at point.
            wall.add_component<engine::BoxCollider>().size = {10.0f, 10.0f, 0.2f};
            if (hit_zone) wall.add_component<AS_BulletHiter>();
            engine::Object& o = scene.create_object("ActionCamera");
            o.transform().set_position({0.0f, 0.0f, -10.0f});
            camera = &o.add_component<AS_ActionCamera>();
        });
        runner.frame();
        // The action is switched on by hand, without ActionBullet, so that wall avoidance runs
        // with no level, mission or shot behind it.
        camera->InAction = true;
        camera->SetLookAtPosition({0.0f, 0.0f, 0.0f});
        runner.run_frames(5);
        const float z = camera->transform().position().z;
        if (hit_zone)
            EXPECT_NEAR(z, -10.0f, 1e-3f);
        else
            EXPECT_NEAR(z, -4.9f, 1e-3f);
        EXPECT_EQ(camera->onWallCollision, !hit_zone);
    }
}

}  // namespace
