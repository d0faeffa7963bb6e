// The clock, physics steps, timed routines and delayed calls.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/runner/headless_runner.h"

using engine::Routine;
using engine::World;

namespace {

// Component whose routines and fixed_update leave traces the tests can count: finished waits and
// ticks go into events, physics steps into steps. Several tests clear a trace just before the
// stretch they measure.
class Timers : public engine::Component {
    ENGINE_COMPONENT(Timers)
public:
    std::vector<std::string> events;
    int steps = 0;

    // label is taken by value so that the coroutine frame owns it; a reference could dangle once
    // the routine is suspended.
    Routine count_scaled(std::string label, double seconds) {
        co_await engine::wait_seconds(seconds);
        events.push_back(label + "@" + std::to_string(clock().real_time()));
    }
    Routine count_real(std::string label, double seconds) {
        co_await engine::wait_real_seconds(seconds);
        events.push_back(label);
    }
    // Pushes before it waits, so starting it adds one entry at once and later frames add one each.
    Routine ticker(std::string label) {
        for (;;) {
            events.push_back(label);
            co_await engine::next_frame();
        }
    }
    Routine nested() {
        events.push_back("outer-begin");
        co_await count_scaled("inner", 0.1);
        events.push_back("outer-end");
    }
    // Waits a frame first so that the exception comes out of a resumed routine and not out of
    // start_routine.
    Routine failing() {
        co_await engine::next_frame();
        throw std::runtime_error("lost");
    }

private:
    void fixed_update() override { ++steps; }
};

struct TimeFixture : ::testing::Test {
    World world;
    // Declared after world because it is built from it and must be destroyed first. A frame is
    // 0.02 s unless a test calls set_real_step.
    engine::HeadlessRunner runner{world, 0.02f};
    Timers* a = nullptr;
    Timers* b = nullptr;
    void SetUp() override {
        world.load_scene_now("test", [&](engine::Scene& s) {
            a = &s.create_object("a").add_component<Timers>();
            b = &s.create_object("b").add_component<Timers>();
        });
        runner.frame();
    }
    // Returns the real seconds until t holds `events` entries in total, old ones included. If
    // max_frames runs out first, it returns the time spent so far, which the caller's range check
    // then rejects.
    double seconds_until(Timers& t, std::size_t events, int max_frames = 10000) {
        const double start = world.clock().real_time();
        runner.run_until([&] { return t.events.size() >= events; }, max_frames);
        return world.clock().real_time() - start;
    }
};

TEST_F(TimeFixture, StopByNameStopsEveryRoutineOfThatNameOnThatComponentOnly) {
    a->start_routine("tick", a->ticker("a1"));
    a->start_routine("tick", a->ticker("a2"));
    a->start_routine("other", a->ticker("a3"));
    b->start_routine("tick", b->ticker("b1"));
    a->stop_routines("tick");
    // The tickers pushed an entry when started; drop these so that three frames mean three
    // entries.
    a->events.clear();
    b->events.clear();
    runner.run_frames(3);
    EXPECT_EQ(a->events, (std::vector<std::string>{"a3", "a3", "a3"}));
    EXPECT_EQ(b->events.size(), 3u);
    EXPECT_TRUE(a->has_routine("other"));
    EXPECT_FALSE(a->has_routine("tick"));
}

TEST_F(TimeFixture, ARoutineRunsToItsFirstWaitAtOnce) {
    a->start_routine("tick", a->ticker("now"));
    EXPECT_EQ(a->events, (std::vector<std::string>{"now"}));
}

TEST_F(TimeFixture, ScaledWaitsStandStillAtZeroAndStretchInSlowMotion) {
    world.clock().set_time_scale(0.0f);
    a->start_routine("w", a->count_scaled("done", 0.5));
    runner.run_seconds(10.0);
    EXPECT_TRUE(a->events.empty());

    // The wait begun at scale zero still has its full 0.5 s to go, which at half speed takes 1.0 s
    // of real time. The tolerance is one 0.02 s frame and a little rounding.
    world.clock().set_time_scale(0.5f);
    EXPECT_NEAR(seconds_until(*a, 1), 1.0, 0.021);

    world.clock().set_time_scale(1.0f);
    a->start_routine("w", a->count_scaled("again", 0.5));
    EXPECT_NEAR(seconds_until(*a, 2), 0.5, 0.021);
}

TEST_F(TimeFixture, RealWaitsIgnoreTheTimeScale) {
    world.clock().set_time_scale(0.0f);
    a->start_routine("w", a->count_real("real", 0.5));
    EXPECT_NEAR(seconds_until(*a, 1), 0.5, 0.021);
}

TEST_F(TimeFixture, AWaitOfThreeFramesFinishesOnTheThird) {
    runner.set_real_step(1.0f / 60.0f);
    a->start_routine("w", a->count_scaled("x", 0.05));
    int frames = 0;
    // The predicate counts its own calls, so with one call per frame it gives the frame on which
    // the wait ended. Three times 1/60 s is 0.05 s only up to rounding, which must not cost a
    // fourth frame.
    runner.run_until([&] { return ++frames, !a->events.empty(); }, 100);
    EXPECT_EQ(frames, 3);
}

TEST_F(TimeFixture, AwaitingARoutineRunsItToTheEnd) {
    a->start_routine("n", a->nested());
    EXPECT_EQ(a->events, (std::vector<std::string>{"outer-begin"}));
    runner.run_seconds(0.2);
    ASSERT_EQ(a->events.size(), 3u);
    EXPECT_EQ(a->events[2], "outer-end");
}

TEST_F(TimeFixture, RoutinesEndWithDeactivationButNotWithDisabling) {
    a->start_routine("t", a->ticker("a"));
    a->set_enabled(false);
    a->events.clear();
    runner.run_frames(2);
    EXPECT_EQ(a->events.size(), 2u);
    // Disabling left the ticker running; deactivating the object is what ends it.
    a->object().set_active(false);
    a->events.clear();
    runner.run_frames(2);
    EXPECT_TRUE(a->events.empty());
}

TEST_F(TimeFixture, AFailingRoutineIsLoggedAndEnds) {
    engine::LogCapture log;
    a->start_routine("f", a->failing());
    runner.run_frames(2);
    // Two checks leave out the object's name, which stands between them.
    EXPECT_TRUE(log.contains(engine::LogLevel::error, "Exception in Timers.routine 'f' on '"));
    EXPECT_TRUE(log.contains(engine::LogLevel::error, "': lost"));
    EXPECT_FALSE(a->has_routine("f"));
}

TEST_F(TimeFixture, PhysicsStepsPerRealSecondHoldWhenTheStepIsScaledWithTheTimeScale) {
    struct Case {
        float scale;
        float step;
        int steps_per_second;
    };
    // Steps per real second are scale / step: 0.05 / 0.001 is 50, while 0.05 / 0.02 is 2.5, which
    // the tolerance of one covers.
    for (const Case c : {Case{1.0f, 0.02f, 50}, Case{0.05f, 0.001f, 50}, Case{0.03f, 0.0006f, 50},
                         Case{0.05f, 0.02f, 2}, Case{0.0f, 0.02f, 0}}) {
        world.clock().set_time_scale(c.scale);
        world.clock().set_fixed_delta_time(c.step);
        runner.set_real_step(1.0f / 60.0f);
        runner.run_frames(60);  // let the accumulator settle at this rate
        a->steps = 0;
        runner.run_frames(60);
        EXPECT_NEAR(a->steps, c.steps_per_second, 1) << "scale " << c.scale << " step " << c.step;
    }
}

// The bullet camera scales the step with the time scale from a frame update;
// whatever the accumulator held toward the next step must not come due as a
// burst of short steps in the next frame, nor when normal speed returns.
TEST_F(TimeFixture, ScalingTheStepWithTheTimeScaleRunsNoBurstOfSteps) {
    runner.set_real_step(1.0f / 60.0f);
    for (const float scale : {0.05f, 0.03f}) {
        // Six frames of 1/60 s make every leftover a 0.02 s step can have.
        for (int phase = 0; phase < 6; ++phase) {
            world.clock().set_time_scale(1.0f);
            world.clock().set_fixed_delta_time(0.02f);
            // An extra frame moves the leftover by 1/60 s modulo the 0.02 s step, so phase picks a
            // different leftover.
            runner.run_frames(61 + phase);
            world.clock().set_time_scale(scale);
            world.clock().set_fixed_delta_time(0.02f * scale);
            a->steps = 0;
            runner.frame();
            // At scale 0.05 the step is 0.001 s, so an unscaled leftover of 0.016 s would come due
            // as 16 steps, while the frame itself adds less than one.
            EXPECT_LE(a->steps, 2) << "slowing to " << scale << " after " << phase << " frames";
            runner.run_frames(phase + 1);
            world.clock().set_time_scale(1.0f);
            world.clock().set_fixed_delta_time(0.02f);
            a->steps = 0;
            runner.frame();
            EXPECT_LE(a->steps, 2) << "back from " << scale << " after " << phase << " frames";
        }
    }
}

TEST_F(TimeFixture, FrameStepIsScaledAndCapped) {
    world.clock().set_time_scale(0.5f);
    world.tick(1.0f);
    EXPECT_FLOAT_EQ(world.clock().real_delta_time(), 1.0f);
    // The frame is cut to 1/3 s before it is scaled by 0.5, while real_delta_time keeps the full
    // second.
    EXPECT_FLOAT_EQ(world.clock().delta_time(), 0.5f / 3.0f);
}

TEST_F(TimeFixture, DelayedCallsRunByNameInScaledTimeAndCancelByName) {
    std::vector<std::string> calls;
    a->invoke("ShowCompletePanel", 2.0f, [&] { calls.push_back("complete"); });
    a->invoke("ShowFailPanel", 1.0f, [&] { calls.push_back("fail"); });
    b->invoke("ShowCompletePanel", 2.0f, [&] { calls.push_back("b-complete"); });
    EXPECT_TRUE(a->is_invoking("ShowCompletePanel"));
    runner.run_seconds(1.01);
    EXPECT_EQ(calls, (std::vector<std::string>{"fail"}));
    a->cancel_invoke("ShowCompletePanel");
    EXPECT_FALSE(a->is_invoking("ShowCompletePanel"));
    world.clock().set_time_scale(0.0f);
    runner.run_seconds(5.0);
    EXPECT_EQ(calls.size(), 1u);
    world.clock().set_time_scale(1.0f);
    // b's call has used about 1 s of its 2 s and the frozen 5 s add nothing, so 1.5 s more brings
    // it due.
    runner.run_seconds(1.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"fail", "b-complete"}));
}

TEST_F(TimeFixture, RepeatingCallsRepeatUntilCancelled) {
    int n = 0;
    a->invoke_repeating("Tick", 0.1f, 0.1f, [&] { ++n; });
    runner.run_seconds(0.5);
    // Calls fall due at 0.1, 0.2 and so on to 0.5, which makes five; frame rounding may push one
    // past the edge.
    EXPECT_NEAR(n, 5, 1);
    a->cancel_invoke("Tick");
    const int before = n;
    runner.run_seconds(0.5);
    EXPECT_EQ(n, before);
}

TEST(Clock, TimeScaleOutsideItsRangeIsClampedWithAWarning) {
    engine::Clock clock;
    engine::LogCapture log;
    clock.set_time_scale(-1.0f);
    EXPECT_EQ(clock.time_scale(), 0.0f);
    EXPECT_TRUE(log.contains(engine::LogLevel::warning, "Time scale"));
    // A zero step could never use up accumulated time, so the clock must keep a positive one.
    clock.set_fixed_delta_time(0.0f);
    EXPECT_GT(clock.fixed_delta_time(), 0.0f);
}

}  // namespace
