// Widget state without touches: fill amounts, slider values, the two tweens
// and the immediate-mode labels of a frame.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/runner/headless_runner.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/tween.h"
#include "engine/ui/ui_system.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// One image takes the rows in turn, so each set must replace what the last row left. The NaN row
// matters because NaN compares false with both bounds and could slip through an ordinary clamp;
// here it has to read as 0, while the infinities land on the nearer end.
TEST(Image, FillAmountIsClampedToZeroToOne) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct {
        float set, reads;
    } cases[] = {{0.25f, 0.25f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {-0.1f, 0.0f},
                 {std::nanf(""), 0.0f}, {inf, 1.0f}, {-inf, 0.0f}, {0.0f, 0.0f}};
    engine::Image image;
    // An image that was never given an amount starts out full.
    EXPECT_EQ(image.fill_amount(), 1.0f);
    for (const auto& c : cases) {
        image.set_fill_amount(c.set);
        EXPECT_EQ(image.fill_amount(), c.reads) << c.set;
    }
}

// The rows are one continuous story on a single slider: each starts from the value, range and
// rounding mode the earlier ones left, and its last column lists the notifications since the
// start. Inserting or reordering a row therefore changes what the later ones must expect.
TEST(Slider, ValuesAreClampedRoundedAndNotifiedOnlyWhenTheyChange) {
    enum class Op { set, set_quietly, whole_numbers, range };
    const struct {
        Op op;
        float a, b;
        float value;
        std::vector<float> notified;  // all notifications so far
    } steps[] = {
        {Op::range, 0, 10, 0, {}},
        {Op::set, 5, 0, 5, {5}},
        {Op::set, 5, 0, 5, {5}},  // the same value again: no notification
        {Op::set, 12, 0, 10, {5, 10}},
        {Op::set, 11, 0, 10, {5, 10}},  // clamped to the value it already has
        {Op::set, -3, 0, 0, {5, 10, 0}},
        {Op::set, std::nanf(""), 0, 0, {5, 10, 0}},
        {Op::set_quietly, 7, 0, 7, {5, 10, 0}},
        {Op::whole_numbers, 0, 0, 7, {5, 10, 0}},
        {Op::set, 2.4f, 0, 2, {5, 10, 0, 2}},
        {Op::set, 2.6f, 0, 3, {5, 10, 0, 2, 3}},
        {Op::set, 3.2f, 0, 3, {5, 10, 0, 2, 3}},
        {Op::range, 0, 2, 2, {5, 10, 0, 2, 3, 2}},  // a narrower range re-clamps and notifies
        {Op::range, 0, 5, 2, {5, 10, 0, 2, 3, 2}},
    };
    engine::Slider slider;
    std::vector<float> notified;
    // Connected before the first row, so a notification from the opening range change would be
    // caught too. That row expects none, because the value stays 0.
    slider.on_value_changed = [&](float v) { notified.push_back(v); };
    int n = 0;
    for (const auto& s : steps) {
        switch (s.op) {
            case Op::set: slider.set_value(s.a); break;
            case Op::set_quietly: slider.set_value_without_notify(s.a); break;
            // This only assigns a field, and the 7 held at that point is whole already. Rounding
            // shows from the next set: 2.4 becomes 2, 2.6 becomes 3, and 3.2 rounds to the 3
            // already held, so it is not notified.
            case Op::whole_numbers: slider.whole_numbers = true; break;
            case Op::range: slider.set_range(s.a, s.b); break;
        }
        EXPECT_EQ(slider.value(), s.value) << "step " << n;
        EXPECT_EQ(notified, s.notified) << "step " << n;
        ++n;
    }
    // The last row leaves the value 2 in the range 0 to 5, and 2 / 5 is 0.4.
    EXPECT_FLOAT_EQ(slider.normalized_value(), 0.4f);
}

// A frame is 0.25 s and the flight lasts 1 s, so x moves 10 * 0.25 = 2.5 per frame. Quarters are
// exact in binary, which lets the tests compare positions with plain equality.
struct TweenScene : ::testing::Test {
    engine::World world;
    engine::HeadlessRunner runner{world, 0.25f};
    engine::Object* heli = nullptr;
    engine::PositionTween* flight = nullptr;

    void SetUp() override {
        world.load_scene_now("t", [&](engine::Scene& s) {
            heli = &s.create_object("Helicopter");
            flight = &heli->add_component<engine::PositionTween>();
            flight->from = {0, 50, 0};
            flight->to = {10, 50, 4};
            flight->duration = 1.0f;
        });
    }
    float x() const { return heli->transform().local_position().x; }
};

// No loop mode is set, so this also pins ping-pong as the default. Ten frames are four out, four
// back and two out again, which ends halfway: x 5, y unchanged at 50, z 4 * 0.5 = 2.
TEST_F(TweenScene, PingPongGoesThereAndBackAndStopsWhereItIsWhileDisabled) {
    EXPECT_EQ(heli->transform().local_position(), Vec3(0, 50, 0));  // placed at `from` when enabled
    std::vector<float> xs;
    for (int i = 0; i < 10; ++i) {
        runner.frame();
        xs.push_back(x());
    }
    EXPECT_EQ(xs, (std::vector<float>{2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5}));
    EXPECT_EQ(heli->transform().local_position(), Vec3(5, 50, 2));

    flight->set_enabled(false);
    runner.run_frames(3);
    EXPECT_EQ(x(), 5.0f);
    // Enabling again must not put the object back at `from`, as the first enabling did.
    flight->set_enabled(true);
    EXPECT_EQ(x(), 5.0f);
    runner.frame();
    EXPECT_EQ(x(), 7.5f);  // on from where it stopped
}

// Five frames make 1.25 s. The duration is left at its default, and the expected numbers need that
// to be one second: once stays at 10, loop is 0.25 s into its second run at 2.5, and ping-pong is
// 0.25 s into the way back at 7.5.
TEST_F(TweenScene, LoopModesAndWidgetsMoveAsDeclared) {
    const struct {
        engine::PositionTween::Loop loop;
        float x_after_1_25s;
    } cases[] = {{engine::PositionTween::Loop::once, 10},
                 {engine::PositionTween::Loop::loop, 2.5f},
                 {engine::PositionTween::Loop::ping_pong, 7.5f}};
    for (const auto& c : cases) {
        // A new object for each mode starts its tween from time zero; the earlier movers stay in
        // the scene but are not read again.
        engine::Object& o = world.scene().create_object("Mover");
        auto& t = o.add_component<engine::PositionTween>();
        t.from = {0, 0, 0};
        t.to = {10, 0, 0};
        t.loop = c.loop;
        runner.run_frames(5);
        EXPECT_FLOAT_EQ(o.transform().local_position().x, c.x_after_1_25s);
    }

    // On a widget the tween moves the anchored position and leaves the transform alone.
    engine::Object& sign = world.scene().create_object("Sign");
    auto& widget = sign.add_component<engine::Widget>();
    auto& drift = sign.add_component<engine::PositionTween>();
    drift.from = {0, 0, 0};
    drift.to = {100, -40, 9};
    // Two frames are half the duration, so the anchored position is half of (100, -40). The z of 9
    // has no place in a Vec2 and must not leak into the transform.
    runner.run_frames(2);
    EXPECT_EQ(widget.anchored_position, Vec2(50, -20));
    EXPECT_EQ(sign.transform().local_position(), Vec3(0));
}

TEST(OpenCloseTween, RealTimePopsReachTheirScaleAtTimeScaleZero) {
    engine::World world;
    engine::HeadlessRunner runner(world, 1.0f / 60.0f);
    engine::OpenCloseTween* real = nullptr;
    engine::OpenCloseTween* scaled = nullptr;
    world.load_scene_now("t", [&](engine::Scene& s) {
        engine::Object& panel = s.create_object("Panel");
        // Both objects start at scale zero, so opening has the whole way to go and a tween that
        // stands still is easy to tell apart.
        panel.transform().set_local_scale(Vec3(0));
        real = &panel.add_component<engine::OpenCloseTween>();
        real->deactivate_when_closed = true;
        panel.set_active(false);
        engine::Object& other = s.create_object("Other");
        other.transform().set_local_scale(Vec3(0));
        scaled = &other.add_component<engine::OpenCloseTween>();
        scaled->use_real_time = false;
    });
    world.clock().set_time_scale(0.0f);
    engine::Object& panel = real->object();

    real->play_open();  // opening shows the panel
    scaled->play_open();
    EXPECT_TRUE(panel.active_self());
    runner.run_frames(6);  // a third of the way in time, further in scale: it eases out
    // Growth at an even pace would be at about 0.33 here, well below the lower bound, so the two
    // bounds tell easing out from a linear tween.
    const float part = panel.transform().local_scale().x;
    EXPECT_GT(part, 0.6f);
    EXPECT_LT(part, 0.8f);
    // Twenty frames in all are a third of a second, just past the 0.3 s that the six-frame third
    // implies. The exact comparison with 1 requires the tween to land on its end value and not
    // merely near it.
    runner.run_frames(14);
    EXPECT_EQ(panel.transform().local_scale(), Vec3(1));
    EXPECT_FALSE(real->playing());
    EXPECT_EQ(scaled->object().transform().local_scale(), Vec3(0));  // scaled time stood still
    EXPECT_TRUE(scaled->playing());

    real->play_close();
    runner.run_frames(20);
    EXPECT_EQ(panel.transform().local_scale(), Vec3(0));
    EXPECT_FALSE(panel.active_self());
}

// Issues one label in each GUI pass while `draw` is set. It uses the result of immediate_gui
// without a null check, so the world needs its UiSystem before the first tick.
class Hud : public engine::Component {
    ENGINE_COMPONENT(Hud)
public:
    bool draw = true;

private:
    void on_gui() override {
        if (!draw) return;
        engine::LabelStyle style;
        style.font_size = 30;
        style.color = {1, 0, 0, 1};
        engine::immediate_gui(world())->label({10, 20, 200, 40}, "Kills: 3", style);
    }
};

TEST(ImmediateGui, LabelsAreReadableAfterTheirFrameAndGoneAfterAFrameWithoutThem) {
    engine::World world;
    EXPECT_EQ(engine::immediate_gui(world), nullptr);
    auto& ui = world.add_system(std::make_unique<engine::UiSystem>());
    Hud* hud = nullptr;
    world.load_scene_now("t", [&](engine::Scene& s) { hud = &s.create_object("Hud").add_component<Hud>(); });
    EXPECT_EQ(engine::immediate_gui(world), &ui.gui());

    // The tick runs a whole GUI pass and then moves its labels to last_labels(), which is why the
    // live list is already empty below.
    world.tick(1.0f / 60.0f);
    ASSERT_EQ(ui.last_labels().size(), 1u);
    EXPECT_EQ(ui.last_labels()[0].text, "Kills: 3");
    EXPECT_EQ(ui.last_labels()[0].rect, (engine::Rect{10, 20, 200, 40}));
    EXPECT_EQ(ui.last_labels()[0].style.font_size, 30.0f);
    // Hud never sets the alignment, so this is the default of LabelStyle.
    EXPECT_EQ(ui.last_labels()[0].style.align, engine::TextAlign::upper_left);
    EXPECT_TRUE(ui.gui().labels().empty());  // the next pass starts empty

    world.tick(1.0f / 60.0f);
    EXPECT_EQ(ui.last_labels().size(), 1u);  // drawn again, not piled up
    // A pass without labels must still replace the previous list; otherwise the old text would
    // stay readable.
    hud->draw = false;
    world.tick(1.0f / 60.0f);
    EXPECT_TRUE(ui.last_labels().empty());
}

}  // namespace
