// Touches on the interface: which widget a finger lands on, buttons clicked
// through the UiDriver as a finger would, touch pads holding their virtual
// button, sliders following a drag, and errors in a control's action.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/world.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/ui_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_pad.h"
#include "engine/ui/ui_system.h"

using engine::Object;
using engine::Vec2;

namespace {

template <class W>
W& place(Object& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    W& w = parent.scene().create_object(name, &parent).add_component<W>();
    w.anchor_min = w.anchor_max = anchor;
    w.anchored_position = position;
    w.size = size;
    return w;
}

template <class W>
W& fill(Object& parent, const std::string& name) {
    W& w = place<W>(parent, name, {0, 0}, {0, 0}, {0, 0});
    w.anchor_max = {1, 1};
    return w;
}

// Records the look pad's virtual button as the frame's components see it.
class PadProbe : public engine::Component {
    ENGINE_COMPONENT(PadProbe)
public:
    struct Sample {
        bool held, down, up;
        int finger;
    };
    engine::Handle<engine::TouchPad> pad;
    std::vector<Sample> samples;

private:
    void update() override {
        samples.push_back({input().virtual_button("LeftTouchPad"), input().virtual_button_down("LeftTouchPad"),
                           input().virtual_button_up("LeftTouchPad"), pad->finger_id()});
    }
};

// A 1280 x 720 screen at one pixel per canvas unit (screen y = 720 - canvas y):
//   Fire      button centred at (340, 360), with an icon filling it and a caption
//   Locked    button at (540, 360), not interactable
//   Hidden    button at (740, 360), covered by the later sibling Cover
//   Under     button at (940, 360), under Glass, which lets touches through
//   Boom      button at (640, 160) whose action throws
//   Ghost     button at (640, 560) on an inactive panel
//   Pad       touch pad over the bottom-left corner, x 0...200, y 570...720
//   Zoom      slider 0...4 in whole numbers, x 440...840, y 30...70
struct TouchScene : ::testing::Test {
    engine::World world;
    engine::HeadlessRunner runner{world};
    engine::UiSystem& ui = world.add_system(std::make_unique<engine::UiSystem>());
    engine::UiDriver driver{runner};
    std::map<std::string, int> clicks;
    engine::Slider* zoom = nullptr;
    engine::TouchPad* pad = nullptr;
    PadProbe* probe = nullptr;
    std::vector<float> zoom_changes;

    void SetUp() override {
        world.load_scene_now("ui", [&](engine::Scene& s) {
            Object& root = s.create_object("Canvas");
            root.add_component<engine::Canvas>();
            auto& menu = fill<engine::Widget>(root, "Menu");
            menu.raycast_target = false;
            Object& m = menu.object();

            auto button = [&](Object& parent, const std::string& name, Vec2 at) -> engine::Button& {
                auto& b = place<engine::Button>(parent, name, {0.5f, 0.5f}, at, {100, 100});
                b.on_click = [this, name] { ++clicks[name]; };
                return b;
            };
            auto& fire = button(m, "Fire", {-300, 0});
            fill<engine::Image>(fire.object(), "FireIcon");
            fill<engine::Text>(fire.object(), "FireCaption").text = "FIRE";
            button(m, "Locked", {-100, 0}).interactable = false;
            button(m, "Hidden", {100, 0});
            place<engine::Image>(m, "Cover", {0.5f, 0.5f}, {100, 0}, {200, 200});
            button(m, "Under", {300, 0});
            place<engine::Image>(m, "Glass", {0.5f, 0.5f}, {300, 0}, {200, 200}).raycast_target = false;
            button(m, "Boom", {0, 200}).on_click = [] { throw std::runtime_error("kaboom"); };

            auto& inactive = fill<engine::Widget>(root, "InactivePanel");
            button(inactive.object(), "Ghost", {0, -200});
            inactive.object().set_active(false);

            pad = &place<engine::TouchPad>(m, "Pad", {0, 0}, {100, 75}, {200, 150});
            zoom = &place<engine::Slider>(m, "Zoom", {0.5f, 1}, {0, -50}, {400, 40});
            zoom->max_value = 4;
            zoom->whole_numbers = true;
            zoom->on_value_changed = [this](float v) { zoom_changes.push_back(v); };

            probe = &s.create_object("Probe").add_component<PadProbe>();
            probe->pad = *pad;
        });
    }

    // Puts finger 1 down on the first point, moves it through the rest, lifts it on the last.
    void swipe(const std::vector<Vec2>& path) {
        for (Vec2 p : path) {
            runner.input().put_finger(1, p);
            runner.frame();
        }
        runner.input().lift_finger(1);
        runner.frame();
    }
};

TEST_F(TouchScene, ATapClicksOnlyTheTopmostInteractableButtonUnderTheFinger) {
    struct Case {
        const char* tapped;
        bool lands;
        const char* clicked;  // or nullptr
    };
    const Case cases[] = {
        {"Fire", true, "Fire"},
        {"FireIcon", true, "Fire"},  // the icon passes its press to the button it sits on
        {"Locked", true, nullptr},
        {"Hidden", false, nullptr},  // Cover is a later sibling and takes the touch
        {"Under", true, "Under"},    // Glass is not a raycast target
        {"Ghost", false, nullptr},   // its panel is inactive
        {"NoSuchButton", false, nullptr},
    };
    for (const Case& c : cases) {
        clicks.clear();
        engine::LogCapture log;
        EXPECT_EQ(driver.tap(c.tapped), c.lands) << c.tapped;
        std::map<std::string, int> expected;
        if (c.clicked) expected[c.clicked] = 1;
        EXPECT_EQ(clicks, expected) << c.tapped;
        EXPECT_EQ(log.contains(engine::LogLevel::warning, c.tapped), !c.lands) << c.tapped;
    }
    EXPECT_EQ(ui.hit_test(world, {740, 360})->object().name(), "Cover");
    EXPECT_EQ(ui.hit_test(world, {940, 360})->object().name(), "Under");
    EXPECT_EQ(ui.hit_test(world, {20, 20}), nullptr);
}

TEST_F(TouchScene, AButtonClicksOnlyWhenTheFingerBeganAndEndedOnIt) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;
        int clicks;
    };
    const Vec2 on{340, 360}, also_on{380, 330}, off{340, 500}, blank{20, 20};
    const Case cases[] = {
        {"down and up on it", {on}, 1},
        {"moves about on it", {on, also_on}, 1},
        {"leaves and comes back", {on, off, on}, 1},
        {"slides off before lifting", {on, off}, 0},
        {"began outside and moved onto it", {off, on}, 0},
        {"began on empty screen", {blank, on, also_on}, 0},
    };
    for (const Case& c : cases) {
        clicks.clear();
        swipe(c.path);
        EXPECT_EQ(clicks["Fire"], c.clicks) << c.what;
    }
}

TEST_F(TouchScene, TapsThatComeAndGoBetweenTwoFramesStillPressTheirControls) {
    // Two quick taps on Fire and one on the pad, all fed before one frame.
    runner.input().put_finger(1, {340, 360});
    runner.input().lift_finger(1);
    runner.input().put_finger(1, {360, 340});
    runner.input().lift_finger(1);
    runner.input().put_finger(3, {100, 650});
    runner.input().lift_finger(3);
    runner.run_frames(5);
    EXPECT_EQ(clicks["Fire"], 2);
    ASSERT_GE(probe->samples.size(), 3u);
    EXPECT_TRUE(probe->samples[0].held && probe->samples[0].down);
    EXPECT_TRUE(probe->samples[1].up);
    EXPECT_FALSE(probe->samples[2].held);
}

TEST_F(TouchScene, AButtonMadeNonInteractableOrHiddenWhilePressedDoesNotClick) {
    auto& fire = *world.find("Fire")->get_component<engine::Button>();
    runner.input().put_finger(1, {340, 360});
    runner.frame();
    fire.interactable = false;
    runner.input().lift_finger(1);
    runner.frame();
    EXPECT_EQ(clicks["Fire"], 0);

    fire.interactable = true;
    runner.input().put_finger(1, {340, 360});
    runner.frame();
    Object& menu = *world.find("Menu");
    menu.set_active(false);
    runner.input().lift_finger(1);
    runner.frame();
    menu.set_active(true);
    EXPECT_EQ(clicks["Fire"], 0);
    fire.click();
    EXPECT_EQ(clicks["Fire"], 1);  // an interactable, active button clicks from code too
}

TEST_F(TouchScene, PressAndReleaseFollowTheFingerForHeldControls) {
    auto& fire = *world.find("Fire")->get_component<engine::Button>();
    int presses = 0, releases = 0;
    fire.on_press = [&] { ++presses; };
    fire.on_release = [&] { ++releases; };
    runner.input().put_finger(1, {340, 360});
    runner.frame();
    EXPECT_TRUE(fire.pressed());
    runner.input().put_finger(1, {340, 500});
    runner.frame();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 0);
    runner.input().lift_finger(1);
    runner.frame();
    EXPECT_EQ(releases, 1);  // released though it lifted elsewhere, and not clicked
    EXPECT_FALSE(fire.pressed());
    EXPECT_EQ(clicks["Fire"], 0);
}

TEST_F(TouchScene, ATouchPadIsHeldWhileItsFingerIsDownAndReleasedTheFrameItLifts) {
    runner.input().put_finger(3, {100, 650});  // on the pad
    runner.frame();
    runner.input().put_finger(3, {1100, 600});  // dragged off it: still the pad's finger
    runner.input().put_finger(4, {150, 700});  // a second finger on the pad is not its own
    runner.frame();
    runner.input().lift_finger(4);
    runner.frame();
    runner.input().lift_finger(3);
    runner.frame();
    runner.frame();
    runner.input().put_finger(5, {1100, 600});  // begins off the pad, then slides onto it
    runner.frame();
    runner.input().put_finger(5, {100, 650});
    runner.frame();

    using S = PadProbe::Sample;
    const std::vector<S> expected = {
        {true, true, false, 3},  {true, false, false, 3}, {true, false, false, 3}, {false, false, true, -1},
        {false, false, false, -1}, {false, false, false, -1}, {false, false, false, -1},
    };
    ASSERT_EQ(probe->samples.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const S& a = probe->samples[i];
        const S& e = expected[i];
        EXPECT_EQ(std::tie(a.held, a.down, a.up, a.finger), std::tie(e.held, e.down, e.up, e.finger)) << "frame " << i;
    }
}

TEST_F(TouchScene, ATouchPadSwitchedOffUnderItsFingerReadsReleasedTheNextFrame) {
    runner.input().put_finger(3, {100, 650});
    runner.frame();
    pad->object().set_active(false);
    runner.frame();
    runner.input().lift_finger(3);
    runner.frame();
    ASSERT_EQ(probe->samples.size(), 3u);
    EXPECT_TRUE(probe->samples[0].held);
    EXPECT_TRUE(probe->samples[1].up);
    EXPECT_FALSE(probe->samples[2].held);
    EXPECT_FALSE(probe->samples[2].up);
}

TEST_F(TouchScene, ASliderFollowsTheFingerAcrossItsWidthAndNotifiesEachNewValue) {
    driver.drag("Zoom", {-200, 0}, {200, 0}, 8);  // left edge to right edge in 50-pixel steps
    EXPECT_EQ(zoom_changes, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(zoom->value(), 4.0f);

    zoom_changes.clear();
    driver.drag("Zoom", {0, 0}, {-600, 0}, 2);  // past the left edge: held at the minimum
    EXPECT_EQ(zoom_changes, (std::vector<float>{2, 0}));
    zoom_changes.clear();
    swipe({{640, 300}, {840, 50}});  // a finger that began off the slider does not drag it
    EXPECT_TRUE(zoom_changes.empty());
}

TEST_F(TouchScene, AnExceptionInAButtonsActionIsLoggedWithItsNameAndTheFrameGoesOn) {
    engine::LogCapture log;
    EXPECT_TRUE(driver.tap("Boom"));
    EXPECT_TRUE(log.contains(engine::LogLevel::error, "'Boom'"));
    EXPECT_TRUE(log.contains(engine::LogLevel::error, "kaboom"));
    EXPECT_EQ(probe->samples.size(), 2u);  // both frames ran their updates
    EXPECT_TRUE(driver.tap("Fire"));
    EXPECT_EQ(clicks["Fire"], 1);
}

TEST(UiCanvases, TheHigherSortOrderTakesTheTouchAndInactiveCanvasesNone) {
    engine::World world;
    auto& ui = world.add_system(std::make_unique<engine::UiSystem>());
    engine::Canvas* overlay = nullptr;
    engine::Canvas* hud = nullptr;
    world.load_scene_now("ui", [&](engine::Scene& s) {
        Object& a = s.create_object("Overlay");
        overlay = &a.add_component<engine::Canvas>();
        overlay->sort_order = 1;
        fill<engine::Image>(a, "Curtain");
        Object& b = s.create_object("Hud");
        hud = &b.add_component<engine::Canvas>();
        fill<engine::Image>(b, "Frame");
    });
    auto top = [&] {
        engine::Widget* w = ui.hit_test(world, {640, 360});
        return w ? w->object().name() : std::string("nothing");
    };
    EXPECT_EQ(top(), "Curtain");  // first in the hierarchy, but sorted on top
    overlay->sort_order = 0;
    EXPECT_EQ(top(), "Frame");  // equal sort orders: the later canvas is on top
    hud->set_enabled(false);
    EXPECT_EQ(top(), "Curtain");
    overlay->object().set_active(false);
    EXPECT_EQ(top(), "nothing");
}

}  // namespace
