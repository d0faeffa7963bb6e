// The interface's kept draw order: worked out once and read by every frame
// and touch until the hierarchy changes, then worked out again, whatever the
// change was.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

using engine::Object;

namespace {

// Builds small scenes of full-screen images and checks the widget order the interface system
// reports, from the bottom widget to the top one. The fixture's two readers share that order:
// names() lists it whole, while top() asks a hit test for the widget at the screen's centre. Since
// the images all cover the screen, the two must agree on the last name. Each test reads the order
// once before changing anything, except the last, which adds the system after its scene.
engine::Image& fill(Object& parent, const std::string& name) {
    auto& w = parent.scene().create_object(name, &parent).add_component<engine::Image>();
    w.anchor_min = {0, 0};
    w.anchor_max = {1, 1};
    // Size is added to the span between the anchors, so zero with corner-to-corner anchors gives
    // exactly the parent's rectangle.
    w.size = {0, 0};
    return w;
}

// Hud (canvas)
//   Back, Front (full-screen images)
//   Group (a plain object) > Badge (image)
// Dialog (canvas, sort order 1) > Card (image)
struct DrawOrder : ::testing::Test {
    engine::World world;
    // Must stay declared after world, which its initializer uses and which takes ownership of the
    // system.
    engine::UiSystem& ui = world.add_system(std::make_unique<engine::UiSystem>());

    void SetUp() override {
        world.load_scene_now("ui", [](engine::Scene& s) {
            Object& hud = s.create_object("Hud");
            hud.add_component<engine::Canvas>();
            fill(hud, "Back");
            fill(hud, "Front");
            fill(s.create_object("Group", &hud), "Badge");
            Object& dialog = s.create_object("Dialog");
            dialog.add_component<engine::Canvas>().sort_order = 1;
            fill(dialog, "Card");
        });
    }

    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const engine::Widget* w : ui.widgets_in_draw_order(world)) out.push_back(w->object().name());
        return out;
    }
    std::string top() {
        const engine::Widget* w = ui.hit_test(world, {640, 360});
        return w ? w->object().name() : "nothing";
    }
};

TEST_F(DrawOrder, IsKeptOverFramesAndTouches) {
    EXPECT_EQ(names(), (std::vector<std::string>{"Back", "Front", "Badge", "Card"}));
    // Taken after names() has already forced the order to be made, so the five ticks and hit tests
    // below must add nothing to the count.
    const auto made = ui.orders_made();
    for (int i = 0; i < 5; ++i) {
        world.tick(1.0f / 60.0f);
        EXPECT_EQ(top(), "Card");
    }
    EXPECT_EQ(ui.orders_made(), made);
}

TEST_F(DrawOrder, FollowsEveryKindOfChange) {
    struct Case {
        const char* change;
        std::function<void(engine::World&)> make;
        // The names expected after the change, bottom first; the last one must also take the
        // touch.
        std::vector<std::string> order;
    };
    auto object = [](engine::World& w, const char* name) { return w.find(name); };
    const Case cases[] = {
        {"a widget disabled", [&](engine::World& w) { object(w, "Front")->get_component<engine::Image>()->set_enabled(false); },
         {"Back", "Badge", "Card"}},
        {"a group switched off", [&](engine::World& w) { object(w, "Group")->set_active(false); },
         {"Back", "Front", "Card"}},
        {"a canvas disabled", [&](engine::World& w) { object(w, "Dialog")->get_component<engine::Canvas>()->set_enabled(false); },
         {"Back", "Front", "Badge"}},
        {"a widget added", [&](engine::World& w) { fill(*object(w, "Group"), "Sticker"); },
         {"Back", "Front", "Badge", "Sticker", "Card"}},
        {"an active widget moved under another active parent (no hook runs)",
         [&](engine::World& w) { object(w, "Back")->transform().set_parent(&object(w, "Group")->transform()); },
         {"Front", "Badge", "Back", "Card"}},
        {"a widget's group moved to the other canvas",
         [&](engine::World& w) { object(w, "Group")->transform().set_parent(&object(w, "Dialog")->transform()); },
         {"Back", "Front", "Card", "Badge"}},
        {"a canvas's sort order lowered",
         [&](engine::World& w) { object(w, "Dialog")->get_component<engine::Canvas>()->sort_order = -1; },
         {"Card", "Back", "Front", "Badge"}},
        {"at an equal order, a canvas kept over scene loads after the scene's own",
         [&](engine::World& w) {
             // Equal to Hud's default order, and on its own this would leave Card on top, as
             // Dialog is created later. Keeping Hud over loads is what moves its three images
             // above Card.
             object(w, "Dialog")->get_component<engine::Canvas>()->sort_order = 0;
             w.dont_destroy_on_load(*object(w, "Hud"));
         },
         {"Card", "Back", "Front", "Badge"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Loads a fresh scene into the same world, so one case's change doesn't reach the next.
        // The Hud kept by the last case would survive this, so a case added after it would fail
        // the count of four.
        SetUp();
        // Also makes the order before the change, so the next read has to notice that it is out of
        // date.
        ASSERT_EQ(names().size(), 4u);
        c.make(world);
        // Read before any tick: the change must show at once, not from the next frame.
        EXPECT_EQ(names(), c.order);
        world.tick(1.0f / 60.0f);
        EXPECT_EQ(names(), c.order);
        EXPECT_EQ(top(), c.order.back());
    }
}

TEST_F(DrawOrder, AnEmptiedObjectThatIsDestroyedLeavesNoStaleEntry) {
    EXPECT_EQ(top(), "Card");
    // Badge leaves Group first: destroying Group then turns nothing live off.
    world.find("Badge")->transform().set_parent(&world.find("Hud")->transform());
    world.destroy(*world.find("Group"));
    world.tick(1.0f / 60.0f);
    // Badge joins the end of Hud's children, so it still draws after Front.
    EXPECT_EQ(names(), (std::vector<std::string>{"Back", "Front", "Badge", "Card"}));
}

TEST(DrawOrderFromLateSystem, CanvasesEnabledBeforeTheSystemCameAreFound) {
    engine::World world;
    world.load_scene_now("ui", [](engine::Scene& s) {
        Object& hud = s.create_object("Hud");
        hud.add_component<engine::Canvas>();
        fill(hud, "Back");
    });
    auto& ui = world.add_system(std::make_unique<engine::UiSystem>());
    // Stops the test on an empty order, before the hit test's result is dereferenced.
    ASSERT_EQ(ui.widgets_in_draw_order(world).size(), 1u);
    EXPECT_EQ(ui.hit_test(world, {10, 10})->object().name(), "Back");
}

}  // namespace
