// The animation controller (states, bool transitions, speed, poses, the IK
// pass) and the clip player (play, cross-fade, wrap modes), driven by the
// animation system through the frame.

#include <gtest/gtest.h>

#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/clip_player.h"
#include "engine/core/world.h"
#include "engine/runner/headless_runner.h"

using engine::AnimationController;
using engine::AvatarGoal;
using engine::ClipPlayer;
using engine::Object;
using engine::Quat;
using engine::Vec3;
using engine::World;
using engine::WrapMode;

namespace {

// A step that adds up exactly in binary, so times compare without drift.
constexpr float step = 0.125f;
constexpr float tolerance = 1e-5f;

float angle_between(Quat a, Quat b) { return engine::math::angle(a, b); }

// A body with a spine and a left hand on it, one unit to the side.
struct BodyFixture : ::testing::Test {
    // Declared before the runner, which is built from a reference to it; members initialise in
    // declaration order, so swapping the two would hand over a world that does not exist yet.
    World world;
    engine::HeadlessRunner runner{world, step};
    Object* body = nullptr;
    Object* spine = nullptr;
    Object* hand = nullptr;

    // Only this system moves the components on with the frame. Without it a tick leaves state
    // times at zero, as the last test of this file shows.
    BodyFixture() { world.add_system(std::make_unique<engine::AnimationSystem>()); }

    // Builds body > Spine > LeftHand with a T on the body and returns that T. Each call points
    // body, spine and hand at the new scene's objects, so a test that loads once per case must not
    // keep references from the case before. The names matter: pose callbacks find "Spine" by name.
    template <class T>
    T& load_with() {
        // Filled in by the scene callback, which has to have run by the time load_scene_now
        // returns, since the pointer is dereferenced straight after.
        T* added = nullptr;
        world.load_scene_now("test", [&](engine::Scene& s) {
            body = &s.create_object("body");
            spine = &s.create_object("Spine", body);
            hand = &s.create_object("LeftHand", spine);
            hand->transform().set_local_position({1.0f, 0.0f, 0.0f});
            added = &body->add_component<T>();
        });
        return *added;
    }
};

// Four frames are 0.5 s, and the expected time is 0.5 × time scale × speed: speed 2 gives 1.0 s,
// slow motion 0.25 s. The state lasts 2 s, so the normalized time is half of that figure. In the
// frozen rows "Walk" is still the current state, because the first state added is current before
// any time has run.
TEST_F(BodyFixture, StateTimeRunsWithScaledTimeAndSpeedAndStandsStillWhenFrozen) {
    struct Case {
        const char* name;
        float time_scale;
        float speed;
        bool enabled;
        bool active;
        float state_time;
    };
    const Case cases[] = {
        {"normal", 1.0f, 1.0f, true, true, 0.5f},
        {"speed 2", 1.0f, 2.0f, true, true, 1.0f},
        {"slow motion", 0.5f, 1.0f, true, true, 0.25f},
        {"time scale 0", 0.0f, 1.0f, true, true, 0.0f},
        {"speed 0", 1.0f, 0.0f, true, true, 0.0f},
        {"disabled", 1.0f, 1.0f, false, true, 0.0f},
        {"object inactive", 1.0f, 1.0f, true, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& animator = load_with<AnimationController>();
        animator.add_state("Walk", 2.0f);
        // The clock belongs to the world that all the cases share, so each row sets its own scale
        // instead of relying on a fresh one.
        world.clock().set_time_scale(c.time_scale);
        animator.speed = c.speed;
        animator.set_enabled(c.enabled);
        body->set_active(c.active);
        runner.run_frames(4);
        EXPECT_EQ(animator.current_state(), "Walk");
        EXPECT_NEAR(animator.state_time(), c.state_time, tolerance);
        EXPECT_NEAR(animator.normalized_time(), c.state_time / 2.0f, tolerance);
    }
}

TEST_F(BodyFixture, APoseCallbackDrivesABoneWithTheCyclePhase) {
    auto& animator = load_with<AnimationController>();
    // Sets the rotation outright rather than adding to it, so the angle depends on the phase
    // alone: phase 0.5 gives 45 degrees however many frames led there.
    const auto bend = [](Object& root, float phase) {
        const Quat bent = engine::math::angle_axis(90.0f * phase, engine::math::right);
        root.transform().find("Spine")->set_local_rotation(bent);
    };
    animator.add_state("Loop", 1.0f, true, bend);
    animator.add_state("Once", 1.0f, false, bend);

    runner.run_frames(4);
    EXPECT_NEAR(angle_between(spine->transform().local_rotation(), engine::math::identity()), 45.0f, 1e-2f);
    // Twelve frames in all make 1.5 s of a 1 s loop. The normalized time keeps counting to 1.5,
    // while the callback gets the phase within the cycle, 0.5, and so bends the spine by 45
    // degrees again.
    runner.run_frames(8);
    EXPECT_NEAR(animator.normalized_time(), 1.5f, tolerance);
    EXPECT_NEAR(angle_between(spine->transform().local_rotation(), engine::math::identity()), 45.0f, 1e-2f);

    // The same 1.5 s on a state that does not loop stops at its end: the time is held at 1.0 and
    // the pose stays at the full 90 degrees.
    animator.play("Once");
    runner.run_frames(12);
    EXPECT_NEAR(animator.normalized_time(), 1.0f, tolerance);
    EXPECT_NEAR(angle_between(spine->transform().local_rotation(), engine::math::identity()), 90.0f, 1e-2f);
}

TEST_F(BodyFixture, BoolParametersMoveTheControllerBetweenStates) {
    auto& animator = load_with<AnimationController>();
    animator.add_state("Idle");
    animator.add_state("Run");
    animator.add_state("Shoot");
    animator.add_transition("Idle", "Run", "Running", true);
    animator.add_transition("Run", "Idle", "Running", false);
    // Applies from whichever state is current, Shoot included, so the controller has to keep it
    // from firing again while it is already in Shoot.
    animator.add_transition(std::string(AnimationController::any_state), "Shoot", "idleshooting", true);
    EXPECT_FALSE(animator.get_bool("Running"));

    runner.frame();
    EXPECT_EQ(animator.current_state(), "Idle");
    animator.set_bool("Running", true);
    // The transition is taken before the time advances: the new state already has this frame's
    // whole step, 0.125 s, when the frame ends.
    runner.frame();
    EXPECT_EQ(animator.current_state(), "Run");
    EXPECT_NEAR(animator.state_time(), step, tolerance);

    animator.set_bool("idleshooting", true);
    // Three frames in one stay give 0.375 s. Entering Shoot anew each frame would leave the time
    // at 0.125 s.
    runner.run_frames(3);
    EXPECT_EQ(animator.current_state(), "Shoot");
    EXPECT_NEAR(animator.state_time(), 3 * step, tolerance);  // entered once, not again every frame

    // Running going false would lead from Run to Idle, but that transition belongs to Run and
    // Shoot is current, so it does not fire.
    animator.set_bool("idleshooting", false);
    animator.set_bool("Running", false);
    runner.frame();
    EXPECT_EQ(animator.current_state(), "Shoot");  // no way out of Shoot was added
}

TEST_F(BodyFixture, PlayRestartsAStateAndAnUnknownNameWarnsOnceAndChangesNothing) {
    auto& animator = load_with<AnimationController>();
    animator.add_state("Idle");
    animator.add_state("playerHealthAnim", 1.0f, false);
    animator.play("playerHealthAnim");
    runner.run_frames(3);
    // The state is already current and 0.375 s in; play() rewinds it at once, with no frame needed
    // in between.
    animator.play("playerHealthAnim");
    EXPECT_EQ(animator.state_time(), 0.0f);

    // Gives the state a time of 0.125 s, so that the checks below can tell a state left alone from
    // one that was restarted at zero.
    runner.frame();
    engine::LogCapture log;
    animator.play("Nope");
    animator.play("Nope");
    EXPECT_EQ(log.count(engine::LogLevel::warning, "AnimationController on 'body' has no state 'Nope'"), 1u);
    EXPECT_EQ(animator.current_state(), "playerHealthAnim");
    EXPECT_NEAR(animator.state_time(), step, tolerance);
}

// Pins the left hand the way the rifle holder does, and overrides the spine.
class HandPinner : public engine::Component {
    ENGINE_COMPONENT(HandPinner)
public:
    // Cleared by the test to see what becomes of the goals when a pass sets none.
    bool use_ik = true;
    // One entry for each call, so its size also tells how often the pass ran.
    std::vector<int> layers;
    // The spine as the callback found it, which shows whether the pose had already been applied by
    // then.
    Quat spine_seen = engine::math::identity();

private:
    void on_animator_ik(int layer) override {
        layers.push_back(layer);
        spine_seen = transform().find("Spine")->local_rotation();
        // The recording above comes first, so a pass without goals still shows that the callback
        // ran and what it saw.
        if (!use_ik) return;
        auto* animator = get_component<AnimationController>();
        // Has to win over the pose's turn. With the spine straight the hand rests at (1, 0, 0),
        // and that is where the pull towards the goal starts from.
        animator->set_bone_local_rotation("Spine", engine::math::identity());
        // A weight of 0.5 goes half the way from the posed place to the goal: from (1, 0, 0) to
        // (1, 0, 10) that is (1, 0, 5).
        animator->set_ik_position_weight(AvatarGoal::left_hand, 0.5f);
        animator->set_ik_position(AvatarGoal::left_hand, {1.0f, 0.0f, 10.0f});
    }
};

TEST_F(BodyFixture, TheIkPassRunsAfterThePoseAndItsGoalsApplyForThatFrame) {
    auto& animator = load_with<AnimationController>();
    const Quat turned = engine::math::angle_axis(90.0f, engine::math::up);
    // Runs during the frames below and holds `turned` by reference, so that local has to outlive
    // them.
    animator.add_state("Aim", 1.0f, true, [&](Object& root, float) {
        root.transform().find("Spine")->set_local_rotation(turned);
    });
    auto& pinner = body->add_component<HandPinner>();

    runner.frame();
    EXPECT_EQ(pinner.layers, std::vector<int>{0});
    EXPECT_LT(angle_between(pinner.spine_seen, turned), 1e-2f);
    // The callback saw the turned spine, yet the frame ends with it straight: the override made in
    // the pass is applied over the pose.
    EXPECT_LT(angle_between(spine->transform().local_rotation(), engine::math::identity()), 1e-2f);
    EXPECT_EQ(animator.ik_position(AvatarGoal::left_hand), Vec3(1.0f, 0.0f, 10.0f));
    EXPECT_FLOAT_EQ(animator.ik_position_weight(AvatarGoal::left_hand), 0.5f);
    EXPECT_LT(engine::math::distance(hand->transform().position(), {1.0f, 0.0f, 5.0f}), 1e-4f);

    runner.frame();  // the same goals again: halfway again, not three quarters
    EXPECT_LT(engine::math::distance(hand->transform().position(), {1.0f, 0.0f, 5.0f}), 1e-4f);

    // Goals and overrides last for one pass. With none set, the weight reads zero, the spine keeps
    // the pose's turn, and the hand is back at its rest place, carried round by the turned spine.
    pinner.use_ik = false;
    runner.frame();
    EXPECT_EQ(animator.ik_position_weight(AvatarGoal::left_hand), 0.0f);
    EXPECT_LT(angle_between(spine->transform().local_rotation(), turned), 1e-2f);
    EXPECT_LT(engine::math::distance(hand->transform().position(), turned * Vec3(1.0f, 0.0f, 0.0f)), 1e-4f);

    engine::LogCapture log;
    animator.set_ik_position_weight(AvatarGoal::right_hand, 1.0f);
    EXPECT_EQ(animator.ik_position_weight(AvatarGoal::right_hand), 0.0f);
    EXPECT_TRUE(log.contains(engine::LogLevel::warning, "outside the IK pass is ignored"));
}

TEST_F(BodyFixture, ACrossFadeMovesTheWeightsAcrossAndStopsTheClipsFadedOut) {
    auto& clips = load_with<ClipPlayer>();
    std::vector<std::pair<std::string, float>> posed;
    // Takes the name by value, so each returned callback owns its copy, while all of them append
    // to the same `posed` list.
    const auto record = [&](std::string name) {
        return [&posed, name](Object&, float, float weight) { posed.emplace_back(name, weight); };
    };
    clips.add_clip("Idle", 1.0f, WrapMode::loop, record("Idle"));
    clips.add_clip("Bolt", 2.0f, WrapMode::once, record("Bolt"));

    clips.play("Idle");
    runner.run_frames(2);
    // A fade of 0.5 s takes four frames, so one frame moves a quarter of the weight: Bolt to 0.25
    // and Idle down to 0.75.
    ASSERT_TRUE(clips.cross_fade("Bolt", 0.5f));
    EXPECT_EQ(clips.current_clip(), "Bolt");
    // Drops what the two frames of Idle alone recorded, leaving just the blended frame to compare.
    posed.clear();
    runner.frame();
    EXPECT_NEAR(clips.clip_state("Bolt")->weight, 0.25f, tolerance);
    EXPECT_NEAR(clips.clip_state("Idle")->weight, 0.75f, tolerance);
    // The order is part of the check: the callbacks run from the lightest weight up, so the
    // heaviest clip poses last.
    const std::vector<std::pair<std::string, float>> lightest_first{{"Bolt", 0.25f}, {"Idle", 0.75f}};
    EXPECT_EQ(posed, lightest_first);

    ASSERT_TRUE(clips.cross_fade("Idle", 0.5f));  // still playing: it goes on from where it is
    runner.frame();
    // Two frames alone, one fading out and one fading in make four, 0.5 s. A restart at the second
    // fade would read 0.125 s.
    EXPECT_NEAR(clips.clip_state("Idle")->time, 4 * step, tolerance);
    ASSERT_TRUE(clips.cross_fade("Bolt", 0.5f));
    // Four frames complete the fade. Idle is then stopped and rewound to zero, not merely left at
    // no weight.
    runner.run_frames(4);
    EXPECT_FALSE(clips.is_playing("Idle"));
    EXPECT_EQ(clips.clip_state("Idle")->weight, 0.0f);
    EXPECT_EQ(clips.clip_state("Idle")->time, 0.0f);
    EXPECT_TRUE(clips.is_playing("Bolt"));
    EXPECT_EQ(clips.clip_state("Bolt")->weight, 1.0f);
    // Bolt has run 1 + 1 + 4 = 6 frames, 0.75 s of its 2 s, or 0.375. The fade back to Idle got
    // one frame of its four, so Bolt had not stopped and went on from its place.
    EXPECT_NEAR(clips.clip_state("Bolt")->normalized_time(), 6 * step / 2.0f, tolerance);
}

TEST_F(BodyFixture, AClipsWrapModeDecidesWhatHappensAtItsEnd) {
    struct Case {
        WrapMode wrap;
        bool playing;
        float normalized_time;
    };
    // Ten frames are 1.25 s of a 1 s clip. Once and clamp_forever both hold 1.0 and differ in
    // whether the clip still counts as playing; loop counts on past 1 to 1.25.
    const Case cases[] = {
        {WrapMode::once, false, 1.0f},
        {WrapMode::clamp_forever, true, 1.0f},
        {WrapMode::loop, true, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap));
        auto& clips = load_with<ClipPlayer>();
        clips.add_clip("Reload", 1.0f, c.wrap);
        clips.play("Reload");
        runner.run_frames(10);
        EXPECT_EQ(clips.is_playing("Reload"), c.playing);
        EXPECT_NEAR(clips.clip_state("Reload")->normalized_time(), c.normalized_time, tolerance);
    }
}

TEST_F(BodyFixture, PlayStopsTheOtherClipsAndRejectsUnknownNames) {
    auto& clips = load_with<ClipPlayer>();
    clips.add_clip("Walk", 1.0f);
    clips.add_clip("Run", 1.0f);
    clips.play("Walk");
    clips.cross_fade("Run");
    runner.frame();
    // Set before play() to show two things at once: the time starts again from zero and the speed
    // is kept, so one frame gives 0.125 × 2 = 0.25 s. Going on from the earlier frame would give
    // 0.375 s.
    clips.clip_state("Walk")->speed = 2.0f;
    ASSERT_TRUE(clips.play("Walk"));
    runner.frame();
    EXPECT_FALSE(clips.is_playing("Run"));
    EXPECT_EQ(clips.clip_state("Run")->weight, 0.0f);
    EXPECT_NEAR(clips.clip_state("Walk")->time, 2 * step, tolerance);
    EXPECT_EQ(clips.clip_state("Walk")->weight, 1.0f);

    engine::LogCapture log;
    // play() and cross_fade() share the one warning for an unknown name, and both leave the clip
    // that is playing as it was.
    EXPECT_FALSE(clips.play("Death"));
    EXPECT_FALSE(clips.cross_fade("Death"));
    EXPECT_EQ(log.count(engine::LogLevel::warning, "ClipPlayer on 'body' has no clip 'Death'"), 1u);
    EXPECT_EQ(clips.current_clip(), "Walk");
    EXPECT_TRUE(clips.is_playing("Walk"));
}

TEST_F(BodyFixture, ADisabledClipPlayerFreezesUntilEnabledAgain) {
    auto& clips = load_with<ClipPlayer>();
    clips.add_clip("Run", 1.0f);
    clips.play("Run");
    runner.run_frames(2);
    clips.set_enabled(false);
    runner.run_frames(3);
    EXPECT_NEAR(clips.clip_state("Run")->time, 2 * step, tolerance);
    clips.set_enabled(true);
    // The three disabled frames are not caught up: 2 + 1 frames make 0.375 s, where catching up
    // would give 0.75 s.
    runner.frame();
    EXPECT_NEAR(clips.clip_state("Run")->time, 3 * step, tolerance);
}

TEST(AnimationWithoutSystem, AdvanceDrivesControllersAndPlayersDirectly) {
    World world;
    AnimationController* animator = nullptr;
    ClipPlayer* clips = nullptr;
    world.load_scene_now("test", [&](engine::Scene& s) {
        Object& o = s.create_object("body");
        animator = &o.add_component<AnimationController>();
        clips = &o.add_component<ClipPlayer>();
    });
    animator->add_state("Idle", 2.0f);
    clips->add_clip("Idle", 2.0f);
    clips->play("Idle");
    // No animation system is in this world, so ticking it moves neither component; their time
    // comes from advance() alone. Half a second of a 2 s state or clip is then 0.25.
    world.tick(step);
    EXPECT_EQ(animator->state_time(), 0.0f);

    animator->advance(0.5f);
    clips->advance(0.5f);
    EXPECT_NEAR(animator->normalized_time(), 0.25f, tolerance);
    EXPECT_NEAR(clips->clip_state("Idle")->normalized_time(), 0.25f, tolerance);
}

}  // namespace
