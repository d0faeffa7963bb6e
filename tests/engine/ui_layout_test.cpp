// Widget rectangles: anchors, pivots and stretching through nested widgets,
// local scale about the pivot, and canvas scaling on other screen sizes.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"

using engine::Canvas;
using engine::Object;
using engine::Rect;
using engine::Vec2;
using engine::Widget;

namespace {

void expect_rect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

Widget& add_widget(engine::Scene& scene, Object& parent, const char* name, Vec2 anchor_min, Vec2 anchor_max,
                   Vec2 pivot, Vec2 position, Vec2 size) {
    Widget& w = scene.create_object(name, &parent).add_component<Widget>();
    w.anchor_min = anchor_min;
    w.anchor_max = anchor_max;
    w.pivot = pivot;
    w.anchored_position = position;
    w.size = size;
    return w;
}

// Canvas (1280 x 720 reference)
//   Panel: stretched, inset 40 left/right and 20 top/bottom
//     Badge: top-left corner, 10 in from each edge, 100 x 50
//       Dot: centred on the badge, pivot at its bottom right, 20 x 20
//     Footer: stretched along the bottom edge, 5 up, 10 in from each side, 30 high
//   Loose: a child of a plain object under the canvas, laid out on the canvas
struct LayoutScene : ::testing::Test {
    engine::World world;
    Canvas* canvas = nullptr;
    Widget* panel = nullptr;
    Widget* badge = nullptr;
    Widget* dot = nullptr;
    Widget* footer = nullptr;
    Widget* loose = nullptr;

    void SetUp() override {
        world.load_scene_now("ui", [&](engine::Scene& s) {
            Object& root = s.create_object("Canvas");
            canvas = &root.add_component<Canvas>();
            panel = &add_widget(s, root, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -40});
            badge = &add_widget(s, panel->object(), "Badge", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50});
            dot = &add_widget(s, badge->object(), "Dot", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {20, 20});
            footer = &add_widget(s, panel->object(), "Footer", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-20, 30});
            Object& group = s.create_object("Group", &root);
            loose = &add_widget(s, group, "Loose", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50});
        });
    }
};

TEST_F(LayoutScene, AnchorsPivotsAndStretchingCarryThroughNestedWidgets) {
    const Vec2 screen{1280, 720};
    expect_rect(panel->screen_rect(screen), {40, 20, 1200, 680});
    expect_rect(badge->screen_rect(screen), {50, 30, 100, 50});
    expect_rect(dot->screen_rect(screen), {80, 35, 20, 20});
    expect_rect(footer->screen_rect(screen), {50, 665, 1180, 30});
    expect_rect(loose->screen_rect(screen), {1220, 660, 50, 50});
    EXPECT_EQ(dot->canvas(), canvas);
}

TEST_F(LayoutScene, LocalScaleShrinksAWidgetAndItsChildrenAboutItsPivot) {
    badge->transform().set_local_scale({0.5f, 0.5f, 1.0f});
    const Vec2 screen{1280, 720};
    expect_rect(badge->screen_rect(screen), {50, 30, 50, 25});  // the top-left pivot stays put
    expect_rect(dot->screen_rect(screen), {65, 32.5f, 10, 10});
    // Closed to nothing, the badge and its dot cover no point at all.
    badge->transform().set_local_scale({0, 0, 0});
    expect_rect(dot->screen_rect(screen), {50, 30, 0, 0});
    EXPECT_FALSE(dot->screen_rect(screen).contains({50, 30}));
}

TEST_F(LayoutScene, TheCanvasScalesWithTheScreen) {
    // Twice the reference size: every rectangle doubles, whatever the match.
    for (float match : {0.0f, 0.5f, 1.0f}) {
        canvas->match_width_or_height = match;
        const Rect small = dot->screen_rect({1280, 720});
        const Rect big = dot->screen_rect({2560, 1440});
        expect_rect(big, {small.x * 2, small.y * 2, small.width * 2, small.height * 2});
    }
    // A wider screen matched on height: one pixel per unit, and the panel stretches to the width.
    canvas->match_width_or_height = 1.0f;
    expect_rect(panel->screen_rect({1920, 720}), {40, 20, 1840, 680});
    expect_rect(loose->screen_rect({1920, 720}), {1860, 660, 50, 50});
    // Matched on width: 1.5 pixels per unit, so the canvas is 480 units high.
    canvas->match_width_or_height = 0.0f;
    expect_rect(badge->screen_rect({1920, 720}), {75, 45, 150, 75});
}

// Insets of 100 left, 30 top, 50 right and 20 bottom pixels: the safe area of
// a 1280 x 720 screen is x 100...1230, y 30...700.
TEST_F(LayoutScene, WidgetsInsideTheSafeAreaKeepClearOfTheScreensEdges) {
    world.set_safe_area_insets({100, 30, 50, 20});
    struct Case {
        const char* what;
        Widget* widget;
        Vec2 screen;
        Rect expected;
    };
    const Case cases[] = {
        {"a panel stretched over the canvas shrinks to the safe area", panel, {1280, 720}, {140, 50, 1050, 630}},
        {"a corner widget of the canvas moves in", loose, {1280, 720}, {1170, 640, 50, 50}},
        {"a corner widget of a full panel keeps to the safe part of it", badge, {1280, 720}, {110, 40, 100, 50}},
        {"insets are pixels, whatever the canvas's scale", loose, {2560, 1440}, {2560 - 50 - 20 - 100, 1440 - 20 - 20 - 100, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Widget* w : {panel, loose, badge}) w->inside_safe_area = false;
        c.widget->inside_safe_area = true;
        expect_rect(c.widget->screen_rect(c.screen), c.expected);
    }
    // Within a parent that is safe already nothing changes: the badge's centred dot.
    badge->inside_safe_area = true;
    const Rect dot_in_safe_badge = dot->screen_rect({1280, 720});
    expect_rect(dot_in_safe_badge, {140, 45, 20, 20});
    dot->inside_safe_area = true;
    expect_rect(dot->screen_rect({1280, 720}), dot_in_safe_badge);
    // Within one that straddles the unsafe strip, the dot centres on its safe part (x 100...150).
    badge->inside_safe_area = false;
    expect_rect(dot->screen_rect({1280, 720}), {105, 35, 20, 20});
    // Under a scaled parent the safe area is found in the parent's own units.
    dot->inside_safe_area = false;
    panel->transform().set_local_scale({0.5f, 0.5f, 1.0f});
    badge->inside_safe_area = true;
    // The panel (40...1240, 20...700) halves about its centre to 340...940, 190...530:
    // untouched by the insets, so the badge sits 5 px in from its corner.
    expect_rect(badge->screen_rect({1280, 720}), {345, 195, 50, 25});
    world.set_safe_area_insets({400, 0, 0, 0});
    // Now the safe area starts at x 400: 120 panel units in from its left edge at 340.
    expect_rect(badge->screen_rect({1280, 720}), {405, 195, 50, 25});
}

TEST(Canvas, ScaleFactorBlendsWidthAndHeightOnALogScale) {
    struct Case {
        Vec2 screen;
        float match;
        float expected;
    };
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f},   {{2560, 720}, 0.0f, 2.0f},          {{2560, 720}, 1.0f, 1.0f},
        {{2560, 720}, 0.5f, std::sqrt(2.0f)}, {{640, 1440}, 0.5f, 1.0f}, {{1920, 1080}, 0.3f, 1.5f},
        {{0, 720}, 0.5f, 1.0f},  // a screen with no size never divides by zero
    };
    Canvas canvas;
    for (const Case& c : cases) {
        canvas.match_width_or_height = c.match;
        EXPECT_NEAR(canvas.scale_factor(c.screen), c.expected, 1e-5f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST(Canvas, FittingTheReferenceTakesTheSmallerFactorSoTheDesignedLayoutAlwaysFits) {
    struct Case {
        Vec2 screen;
        float expected;
    };
    const Case cases[] = {
        {{1280, 720}, 1.0f},   // 16:9, as designed
        {{2400, 1080}, 1.5f},  // 20:9: 1600 x 720 units, room at the sides
        {{2340, 1080}, 1.5f},  // 19.5:9
        {{1600, 720}, 1.0f},
        {{2048, 1536}, 1.6f},  // 4:3: 1280 x 960 units, room above and below
    };
    Canvas canvas;
    canvas.fit_reference = true;
    for (const Case& c : cases) {
        EXPECT_NEAR(canvas.scale_factor(c.screen), c.expected, 1e-5f) << c.screen.x << "x" << c.screen.y;
        EXPECT_GE(c.screen.x / c.expected, canvas.reference_size.x - 1e-3f);
        EXPECT_GE(c.screen.y / c.expected, canvas.reference_size.y - 1e-3f);
    }
}

}  // namespace
