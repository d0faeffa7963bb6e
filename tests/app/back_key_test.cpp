// The Back key, a phone's or Escape on a desktop, through the app's mapper and
// the loop's own handling of it, in the real front end and level scene: the
// exit confirmation in the menus; in a mission the pause panel, and Back again
// on it resumes the mission.

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/game_controls.h"
#include "app/input_mapper.h"
#include "engine/services/services.h"
#include "tests/game/support/front_end_fixture.h"

namespace {

namespace names = game::names;

struct BackKey : test::FrontEndFixture {
    app::InputMapper mapper;

    // Pressed and released between two frames, as a phone's Back gesture
    // sends it; then the loop's turn and the two frames that read the key
    // pressed and released.
    void press_back(SDL_Keycode key) {
        app::LoopRequests requests;
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            mapper.handle(e, world.input(), {1.0f, 1.0f}, world.screen_size(), requests);
        }
        if (requests.back) app::press_back(world);
        runner.run_frames(2);
    }
};

TEST_F(BackKey, InTheMenusItAsksToQuitAndInAMissionItPausesAndResumes) {
    for (const SDL_Keycode key : {SDLK_AC_BACK, SDLK_ESCAPE}) {
        SCOPED_TRACE(key == SDLK_AC_BACK ? "the phone's Back" : "Escape");
        open_main_menu();
        ASSERT_FALSE(active(names::exit_panel));
        press_back(key);
        EXPECT_TRUE(active(names::exit_panel));
        EXPECT_FALSE(engine::application().quit_requested()) << "it only asks";
        ASSERT_TRUE(ui.tap(names::exit_stay_button));
        EXPECT_FALSE(active(names::exit_panel));

        load_level(1);
        ASSERT_GT(seconds_until([&] { return active(names::ok_brief_button); }), 0.0);
        ASSERT_TRUE(ui.tap(names::ok_brief_button));
        press_back(key);
        EXPECT_TRUE(active(names::pause_panel));
        EXPECT_EQ(world.clock().time_scale(), 0.0f);
        press_back(key);
        EXPECT_TRUE(active(names::in_game_panel));
        EXPECT_EQ(world.clock().time_scale(), 1.0f);
        EXPECT_FALSE(active(names::exit_panel)) << "in a mission Back is the pause key";
        launch_values();
    }
}

}  // namespace
