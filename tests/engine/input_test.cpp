// Touch phases, keys pressed this frame, virtual buttons and the headless runner.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/runner/headless_runner.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of
// TouchPhase. With it, a failed comparison prints a phase's name.
void PrintTo(TouchPhase phase, std::ostream* out) {
    // Indexed by the enum's value, so the order has to match the declaration of TouchPhase; a
    // phase added there needs a name here.
    constexpr const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
    *out << names[static_cast<int>(phase)];
}
}  // namespace engine

namespace {

// What is fed becomes visible only at the next begin_frame(). The move from (100, 100) to (110,
// 95) gives a delta of (10, -5), a frame without news makes the touch stationary, and a lifted
// finger is still reported for one frame as ended before it disappears.
TEST(Input, TouchesGoThroughTheirPhasesWithDeltas) {
    Input in;
    in.put_finger(3, {100, 100});
    in.begin_frame();
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::began);
    EXPECT_EQ(in.touches()[0].delta_position, Vec2(0.0f));
    in.put_finger(3, {110, 95});
    in.begin_frame();
    EXPECT_EQ(in.find_touch(3)->phase, TouchPhase::moved);
    EXPECT_EQ(in.find_touch(3)->delta_position, Vec2(10, -5));
    in.begin_frame();
    EXPECT_EQ(in.find_touch(3)->phase, TouchPhase::stationary);
    in.lift_finger(3);
    in.begin_frame();
    EXPECT_EQ(in.find_touch(3)->phase, TouchPhase::ended);
    in.begin_frame();
    EXPECT_EQ(in.touch_count(), 0);
}

// What is fed between two frames, and the phases the next frames report for that finger.
TEST(Input, AChangeOfContactBetweenTwoFramesIsReportedInTheNextFrameAndTheRestWaits) {
    using P = TouchPhase;
    // `at` matters for put only; a lift or a cancel leaves it at zero.
    struct Step {
        enum { put, lift, cancel } what;
        Vec2 at{0.0f};
    };
    struct Case {
        const char* what;
        bool down_before;  // finger 3 is down at (100, 100) when the feeding starts
        std::vector<Step> fed;
        std::vector<P> phases;  // one per frame, until no touch is left
        Vec2 last_delta{0.0f};  // the last frame's delta
    };
    // Each frame can report one change of contact, so two quick taps need four frames. Moves are
    // merged: down at (5, 5) and on to (9, 9) through (7, 7) gives began, then one move of (4, 4).
    // A lift after a move ends the touch in the same frame, and that last frame carries the
    // movement.
    const Case cases[] = {
        {"a quick tap", false, {{Step::put, {5, 5}}, {Step::lift}}, {P::began, P::ended}},
        {"two quick taps", false, {{Step::put, {5, 5}}, {Step::lift}, {Step::put, {7, 7}}, {Step::lift}},
         {P::began, P::ended, P::began, P::ended}},
        {"down and moved: it begins where it came down and moves in the next frame", false,
         {{Step::put, {5, 5}}, {Step::put, {7, 7}}, {Step::put, {9, 9}}}, {P::began, P::moved}, {4, 4}},
        {"down, moved and lifted", false, {{Step::put, {5, 5}}, {Step::put, {9, 9}}, {Step::lift}},
         {P::began, P::ended}, {4, 4}},
        {"moved and lifted", true, {{Step::put, {110, 90}}, {Step::lift}}, {P::ended}, {10, -10}},
        {"lifted and down again elsewhere", true, {{Step::lift}, {Step::put, {300, 300}}}, {P::ended, P::began}},
        {"canceled and down again", true, {{Step::cancel}, {Step::put, {300, 300}}}, {P::canceled, P::began}},
        {"a lift of a finger that is not down", false, {{Step::lift}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input in;
        if (c.down_before) {
            in.put_finger(3, {100, 100});
            // Uses up the began phase, so the recorded phases start with what is fed next.
            in.begin_frame();
        }
        for (const Step& s : c.fed) {
            if (s.what == Step::put) in.put_finger(3, s.at);
            if (s.what == Step::lift) in.lift_finger(3);
            if (s.what == Step::cancel) in.cancel_finger(3);
        }
        std::vector<P> phases;
        Vec2 delta{0.0f};
        // begin_frame() runs before each check, so every pass looks at a new frame. The limit of 8
        // is above the longest expected list, so a touch that never ends fails the comparison
        // instead of looping forever.
        for (in.begin_frame(); in.find_touch(3) && phases.size() < 8; in.begin_frame()) {
            EXPECT_EQ(in.touch_count(), 1) << "one touch per finger in a frame";
            // A finger held after its last change stands still; that is no change.
            if (in.find_touch(3)->phase == P::stationary) break;
            phases.push_back(in.find_touch(3)->phase);
            delta = in.find_touch(3)->delta_position;
        }
        EXPECT_EQ(phases, c.phases);
        // Taken from the last recorded frame; it stays zero when no touch was reported at all.
        EXPECT_EQ(delta, c.last_delta);
    }
}

// Keys, named buttons and virtual buttons follow the same rule: the change is reported for one
// frame, while the held state lasts until the release. An axis fed with add_axis keeps no state
// and falls back to 0 in the next frame.
TEST(Input, KeysButtonsAndVirtualButtonsReportTheFrameTheyChange) {
    Input in;
    in.set_key(engine::Key::r, true);
    in.set_button("Jump", true);
    in.set_virtual_button("LeftTouchPad", true);
    in.add_axis("Mouse ScrollWheel", 0.1f);
    in.begin_frame();
    EXPECT_TRUE(in.key_down(engine::Key::r));
    EXPECT_TRUE(in.button_down("Jump"));
    EXPECT_TRUE(in.virtual_button_down("LeftTouchPad"));
    EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), 0.1f);
    in.begin_frame();
    EXPECT_TRUE(in.key(engine::Key::r));
    EXPECT_FALSE(in.key_down(engine::Key::r));
    EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), 0.0f);  // the wheel is per frame
    in.set_key(engine::Key::r, false);
    in.set_virtual_button("LeftTouchPad", false);
    in.begin_frame();
    EXPECT_TRUE(in.key_up(engine::Key::r));
    EXPECT_TRUE(in.virtual_button_up("LeftTouchPad"));
    EXPECT_FALSE(in.virtual_button("LeftTouchPad"));
}

TEST(Input, AKeyPressedAndReleasedBetweenTwoFramesReadsPressedThenReleased) {
    struct Case {
        const char* what;
        bool held_before;
        std::vector<bool> fed;
        std::vector<bool> held;  // frame by frame
        int presses;             // frames that read it pressed down
    };
    // One change is reported per frame and later ones wait their turn, so two quick presses take
    // four frames. Feeding the state a key already has is no change, so three repeats count as one
    // press. A key let go and pressed again reads up, down and then held, with a single new press.
    const Case cases[] = {
        {"a quick press", false, {true, false}, {true, false}, 1},
        {"two quick presses", false, {true, false, true, false}, {true, false, true, false}, 2},
        {"held, let go and pressed again", true, {false, true}, {false, true, true}, 1},
        {"the system's key repeats", false, {true, true, true}, {true, true}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input in;
        // The first press is taken by a frame of its own, so it is not counted among the presses
        // below.
        if (c.held_before) {
            in.set_key(engine::Key::escape, true);
            in.begin_frame();
        }
        for (const bool held : c.fed) in.set_key(engine::Key::escape, held);
        std::vector<bool> held;
        int downs = 0;
        for (std::size_t i = 0; i < c.held.size(); ++i) {
            in.begin_frame();
            held.push_back(in.key(engine::Key::escape));
            downs += in.key_down(engine::Key::escape);
        }
        EXPECT_EQ(held, c.held);
        EXPECT_EQ(downs, c.presses);
    }
}

// Adds up the movement of all touches over the frames, which gives the runner test a condition
// that depends on scripted input reaching a component's update.
class Follower : public engine::Component {
    ENGINE_COMPONENT(Follower)
public:
    Vec2 total{0.0f};

private:
    void update() override {
        for (const auto& t : input().touches()) total += t.delta_position;
    }
};

TEST(HeadlessRunner, FeedsScriptedInputAndStopsWhenTheConditionHolds) {
    engine::World world;
    Follower* f = nullptr;
    world.load_scene_now("t", [&](engine::Scene& s) { f = &s.create_object("f").add_component<Follower>(); });
    engine::HeadlessRunner runner(world, 1.0f / 30.0f);
    // The script places the finger 2 units further along x in each frame.
    runner.set_input_script([](Input& in, std::uint64_t frame) { in.put_finger(0, {static_cast<float>(frame) * 2, 0}); });
    EXPECT_TRUE(runner.run_until([&] { return f->total.x >= 10.0f; }, 100));
    // The touch begins with a delta of zero and each later frame adds 2, so a total of 10 needs
    // five frames after the first.
    EXPECT_EQ(runner.frames_run(), 6u);  // the first frame only puts the finger down
    // A condition that never holds uses up the limit of 5 frames, and run_until() reports that by
    // returning false.
    EXPECT_FALSE(runner.run_until([] { return false; }, 5));
    EXPECT_EQ(runner.frames_run(), 11u);
    runner.run_seconds(1.0);
    // One second at 30 frames per second adds 30 frames to the 11 already run.
    EXPECT_EQ(runner.frames_run(), 41u);
    EXPECT_NEAR(world.clock().real_time(), 41.0 / 30.0, 1e-4);
}

}  // namespace
