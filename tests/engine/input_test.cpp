// Touch phases, keys pressed this frame, virtual buttons and the headless runner.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/runner/headless_runner.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

namespace {

TEST(Input, TouchesGoThroughTheirPhasesWithDeltas) {
    Input in;
    // Finger changes show up in touches() after the next begin_frame, so each step here sets the
    // state first and then opens a frame.
    in.put_finger(3, {100, 100});
    in.begin_frame();
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::began);
    // A new touch has no earlier position to compare with, so its delta is zero although it landed
    // at (100, 100).
    EXPECT_EQ(in.touches()[0].delta_position, Vec2(0.0f));
    in.put_finger(3, {110, 95});
    in.begin_frame();
    EXPECT_EQ(in.find_touch(3)->phase, TouchPhase::moved);
    EXPECT_EQ(in.find_touch(3)->delta_position, Vec2(10, -5));
    // No put_finger call came before this frame: the finger stays down where it was and turns
    // stationary.
    in.begin_frame();
    EXPECT_EQ(in.find_touch(3)->phase, TouchPhase::stationary);
    in.lift_finger(3);
    in.begin_frame();
    // A lifted finger stays listed for one frame as ended, so callers can react to the release;
    // the following begin_frame drops it.
    EXPECT_EQ(in.find_touch(3)->phase, TouchPhase::ended);
    in.begin_frame();
    EXPECT_EQ(in.touch_count(), 0);
}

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
    // Holding needs no repeated set_key: the key stays down until it is set to false, while
    // key_down is true for the first frame alone.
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

class Follower : public engine::Component {
    ENGINE_COMPONENT(Follower)
public:
    // Sum of the deltas seen so far, which the runner test uses as its stop condition.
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
    // The finger moves 2 units per frame. Its first frame has delta 0, so after n frames the total
    // is 2 * (n - 1), and 10 is reached at n = 6.
    runner.set_input_script([](Input& in, std::uint64_t frame) { in.put_finger(0, {static_cast<float>(frame) * 2, 0}); });
    EXPECT_TRUE(runner.run_until([&] { return f->total.x >= 10.0f; }, 100));
    EXPECT_EQ(runner.frames_run(), 6u);  // the first frame only puts the finger down
    // A condition that doesn't come true ends at the frame limit and returns false. The limit
    // counts from this call, while frames_run keeps adding up: 6 + 5 = 11.
    EXPECT_FALSE(runner.run_until([] { return false; }, 5));
    EXPECT_EQ(runner.frames_run(), 11u);
    // One second at 1/30 s per frame is 30 more frames, giving 41.
    runner.run_seconds(1.0);
    EXPECT_EQ(runner.frames_run(), 41u);
    // The clock advances by the fixed frame length, so 41 frames read as about 1.367 s however
    // fast the test itself runs.
    EXPECT_NEAR(world.clock().real_time(), 41.0 / 30.0, 1e-4);
}

}  // namespace
