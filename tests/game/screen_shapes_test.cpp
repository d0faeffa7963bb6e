// Every screen of the game on the shapes of phones and tablets, each with a
// notch or round corners: its buttons, sliders and texts lie inside the safe
// area, no two controls overlap, and a finger on a control's middle reaches
// that control. Each screen is reached by pressing buttons as a player would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "support/front_end_fixture.h"

namespace {

namespace names = game::names;
using engine::Rect;
using engine::Vec2;

// A screen size in pixels and the margins that a notch or round corners take from it.
struct Shape {
    const char* name;
    Vec2 screen;
    engine::World::SafeAreaInsets safe;
};
// The row without insets makes the whole 1280 x 720 screen the safe area; that is also the state
// check() puts back when it is done.
const Shape shapes[] = {
    {"20:9, notch on the left", {2400, 1080}, {120, 0, 60, 30}},
    {"19.5:9, notch on the right", {2340, 1080}, {40, 0, 130, 30}},
    {"20:9 at 720p", {1600, 720}, {80, 0, 40, 20}},
    {"16:9 without insets", {1280, 720}, {}},
    {"4:3 with round corners", {2048, 1536}, {0, 40, 0, 40}},
};

// An object counts as within itself, which the hit test below needs when a finger lands directly
// on the control. The walk ends at an object without a parent.
bool within(const engine::Object& object, const engine::Object& ancestor) {
    for (const engine::Object* o = &object; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// For failure messages only. The casts cut off fractions, so an edge at -0.6 prints as 0 although
// it fails the test against an area that starts at 0.
std::string describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) + ")";
}

// Half a pixel of slack absorbs rounding in the layout: with an area starting at 120, a left edge
// at 119.6 passes and one at 119.4 fails.
bool inside(const Rect& r, const Rect& area) {
    constexpr float slack = 0.5f;
    return r.x >= area.x - slack && r.y >= area.y - slack && r.x + r.width <= area.x + area.width + slack &&
           r.y + r.height <= area.y + area.height + slack;
}

// Strict comparisons, so controls that merely touch do not overlap: one may end at x = 200 where
// the next begins.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct ScreenShapes : test::FrontEndFixture {
    // A failed ASSERT inside check() returns before its own reset, so the screen is also put back
    // here.
    ~ScreenShapes() override {
        world.set_screen_size({1280, 720});
        world.set_safe_area_insets({});
    }

    // The controls and texts of the screen under `root`, at every shape.
    void check(const char* screen, const char* root_name) {
        // The screen must already be showing. It is looked up once and the same object is measured
        // at every shape.
        engine::Object* root = world.find(root_name);
        ASSERT_NE(root, nullptr) << screen << ": " << root_name << " is not showing";
        auto& interface = *world.system<engine::UiSystem>();
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(screen) + " on " + shape.name);
            world.set_screen_size(shape.screen);
            world.set_safe_area_insets(shape.safe);
            // What the insets leave over: a 2400 wide screen with 120 on the left and 60 on the
            // right gives an area from x = 120 that is 2220 wide.
            const Rect safe{shape.safe.left, shape.safe.top, shape.screen.x - shape.safe.left - shape.safe.right,
                            shape.screen.y - shape.safe.top - shape.safe.bottom};
            struct Placed {
                engine::Widget* widget;
                Rect rect;
            };
            std::vector<Placed> controls;
            for (engine::Widget* w : interface.widgets_in_draw_order(world)) {
                if (!within(w->object(), *root)) continue;
                // Only buttons and sliders count as controls. Texts must stay in the safe area as
                // well, but they may lie over a control, as a button's label does.
                const bool control = dynamic_cast<engine::Button*>(w) || dynamic_cast<engine::Slider*>(w);
                const auto* text = dynamic_cast<engine::Text*>(w);
                // An empty or fully transparent text shows nothing, so where it lies does not
                // matter.
                if (!control && !(text && !text->text.empty() && text->color.a > 0.0f)) continue;
                // No frame runs after the resize; the rectangle is worked out for the screen size
                // passed in.
                const Rect r = w->screen_rect(shape.screen);
                if (r.width <= 0.0f || r.height <= 0.0f) continue;
                EXPECT_TRUE(inside(r, safe)) << w->object().name() << " at " << describe(r)
                                             << " reaches out of the safe area " << describe(safe);
                if (control) controls.push_back({w, r});
            }
            // Without this, a screen whose controls were all hidden or of zero size would pass the
            // loops below unchecked.
            ASSERT_FALSE(controls.empty());
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const Placed& a = controls[i];
                // Starts after i, so each pair is compared once and no control is compared with
                // itself.
                for (std::size_t k = i + 1; k < controls.size(); ++k) {
                    const Placed& b = controls[k];
                    // A control nested in another one lies on top of it by design.
                    if (within(a.widget->object(), b.widget->object()) || within(b.widget->object(), a.widget->object()))
                        continue;
                    EXPECT_FALSE(overlap(a.rect, b.rect)) << a.widget->object().name() << " " << describe(a.rect)
                                                          << " overlaps " << b.widget->object().name() << " "
                                                          << describe(b.rect);
                }
                // Asks the whole interface and not just this screen, so a widget of another panel
                // lying over the control fails too. A hit on a child of the control counts as the
                // control.
                const engine::Widget* hit = interface.hit_test(world, a.rect.center());
                EXPECT_TRUE(hit && within(hit->object(), a.widget->object()))
                    << "a finger on " << a.widget->object().name() << " lands on "
                    << (hit ? hit->object().name() : std::string("nothing"));
            }
        }
        world.set_screen_size({1280, 720});
        world.set_safe_area_insets({});
    }
};

TEST_F(ScreenShapes, TheFrontEndFitsEveryScreen) {
    open_front_end();
    // The wait has a limit of ten seconds, and a result above zero means the dialog appeared
    // within it.
    ASSERT_GT(seconds_until([&] { return active(names::consent_dialog); }, 10.0), 0.0);
    runner.run_frames(30);
    check("the consent question", names::consent_dialog);
    ASSERT_TRUE(ui.tap(names::consent_yes_button));
    runner.run_frames(30);
    check("the main menu", names::main_menu_panel);

    // One round trip from the main menu: the buttons to press in order, the panel they should
    // open, and the button that leads back.
    struct Visit {
        const char* screen;
        std::vector<const char*> presses;
        const char* root;
        // Null when one press is not enough to return to the main menu.
        const char* back;
    };
    // The visits share one session, so each has to end on the main menu for the next one's first
    // button to be there.
    const Visit visits[] = {
        {"the hunts", {names::play_button}, names::level_selection_panel, names::level_selection_back_button},
        {"the gun shop", {names::gun_shop_button}, names::gun_selection_panel, names::gun_shop_back_button},
        {"out of money", {names::gun_shop_button, names::gun_right_button, names::buy_gun_button},
         names::out_of_money_panel, nullptr},
        {"the settings", {names::settings_button}, names::settings_panel, names::settings_back_button},
        {"the exit question", {names::exit_button}, names::exit_panel, names::exit_stay_button},
    };
    for (const Visit& v : visits) {
        for (const char* press : v.presses) {
            // ASSERT, since after a missed press the later visits would start from the wrong
            // screen.
            ASSERT_TRUE(ui.tap(press)) << v.screen;
            runner.run_frames(30);
        }
        ASSERT_GT(seconds_until([&] { return active(v.root); }, 10.0), 0.0) << v.screen;
        runner.run_frames(30);  // the panel pops in
        check(v.screen, v.root);
        // The out of money panel was opened from the gun shop, so its OK button leads back only to
        // the shop, which then has to be left as well.
        if (!v.back) {
            ASSERT_TRUE(ui.tap(names::out_of_money_ok_button));
            runner.run_frames(30);
            ASSERT_TRUE(ui.tap(names::gun_shop_back_button));
        } else {
            ASSERT_TRUE(ui.tap(v.back)) << v.screen;
        }
        runner.run_frames(60);
    }
}

// Walks one mission through briefing, hunt, pause and failure, then loads the level afresh for the
// completion, because the first run has already ended in failure.
TEST_F(ScreenShapes, TheMissionsScreensFitEveryScreen) {
    load_level(1);
    ASSERT_GT(seconds_until([&] { return active(names::ok_brief_button); }, 10.0), 0.0);
    runner.run_frames(30);
    check("the briefing", names::briefing_panel);
    ASSERT_TRUE(ui.tap(names::ok_brief_button));
    runner.run_frames(30);
    check("the hunt", names::in_game_panel);
    ASSERT_TRUE(ui.tap(names::pause_button));
    runner.run_frames(30);
    check("the pause", names::pause_panel);
    // The pause has to be lifted before the health is brought down, so that the mission is running
    // again when it fails.
    ASSERT_TRUE(ui.tap(names::resume_button));
    runner.run_frames(30);
    // Brings on the failure by direct calls, so the test does not depend on an animal or a poacher
    // reaching the player.
    mission->StartDecreasingHwealthNow();
    mission->StartDecreasingHwealthNow();
    ASSERT_GT(seconds_until([&] { return active(names::level_failed_panel); }, 10.0), 0.0);
    runner.run_frames(30);
    check("a failure", names::level_failed_panel);

    load_level(1);
    ASSERT_GT(seconds_until([&] { return active(names::ok_brief_button); }, 10.0), 0.0);
    ASSERT_TRUE(ui.tap(names::ok_brief_button));
    runner.run_frames(30);
    // The target is read from the mission, so the test still holds if the level's number of kills
    // changes.
    const int kills = static_cast<int>(mission->_f_NoOfEnimiesToKillThisLevel);
    mission->ShowRemainingBullets();
    // Reports the full count at once in place of shooting; the completion panel is then waited for
    // like the other screens.
    mission->SetNoOfEnimiesKilledThisLevel(kills);
    ASSERT_GT(seconds_until([&] { return active(names::level_complete_panel); }, 10.0), 0.0);
    runner.run_frames(30);
    check("a completion", names::level_complete_panel);
}

}  // namespace
