// Presses that SDL delivers whole between two frames (a click with no hold, a
// touchpad tap, a short touch on a slow phone), through the app's mapper into
// the real front end: every one of them presses the button under it.

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/input_mapper.h"
#include "tests/game/support/front_end_fixture.h"

namespace {

namespace names = game::names;
using engine::Vec2;

struct QuickPresses : test::FrontEndFixture {
    enum class Kind { click, tap };

    app::InputMapper mapper;
    app::LoopRequests requests;

    // Down and up at one point, both handed to the mapper before the next frame.
    void quick_press(Kind kind, Vec2 at) {
        const Vec2 screen = world.screen_size();
        for (const bool down : {true, false}) {
            SDL_Event e{};
            if (kind == Kind::click) {
                e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = static_cast<int>(at.x);
                e.button.y = static_cast<int>(at.y);
            } else {
                e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
                e.tfinger.fingerId = 41;
                e.tfinger.x = at.x / screen.x;
                e.tfinger.y = at.y / screen.y;
            }
            mapper.handle(e, world.input(), {1.0f, 1.0f}, screen, requests);
        }
    }
    Vec2 centre_of(const char* name) { return ui.center_of(name).value_or(Vec2(-1.0f)); }
};

TEST_F(QuickPresses, EveryQuickClickOrTapOnPlayOpensTheLevelSelection) {
    open_main_menu();
    for (const Kind kind : {Kind::click, Kind::tap}) {
        SCOPED_TRACE(kind == Kind::click ? "mouse click" : "touch tap");
        int opened = 0;
        for (int i = 0; i < 8; ++i) {
            quick_press(kind, centre_of(names::play_button));
            if (seconds_until([&] { return active(names::level_selection_panel); }, 0.5) >= 0.0) ++opened;
            quick_press(kind, centre_of(names::level_selection_back_button));
            ASSERT_GE(seconds_until([&] { return !active(names::level_selection_panel); }, 0.5), 0.0);
            runner.run_frames(40);  // the menu's buttons pop in again
        }
        EXPECT_EQ(opened, 8);
    }
}

}  // namespace
