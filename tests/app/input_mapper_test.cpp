// SDL's events as the game sees them: the mouse as finger 0, touches as
// fingers of their own, the game's keys, the wheel, Space as "Jump", and the
// window requests (quit, full screen, Back, focus, resize, leaving the screen
// and coming back).

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/input_mapper.h"

namespace {

using engine::Vec2;

// Each test gets a fresh mapper, input state and request flags. The flags are set as soon as an
// event is fed and stay set until a test clears them, while touches, keys and axes are read after
// frame() has begun the next input frame.
class InputMapperTest : public ::testing::Test {
protected:
    // A high-density window: two drawable pixels per window point.
    void feed(const SDL_Event& e) { mapper.handle(e, input, {2.0f, 2.0f}, {1280.0f, 720.0f}, requests); }
    void frame() { input.begin_frame(); }

    // The event builders zero the whole event first, so fields they leave alone have plain values:
    // the mouse is not the touch-made one and a key is not a repeat.
    static SDL_Event mouse_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouse_motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not in points as for the
    // mouse.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    app::InputMapper mapper;
    engine::Input input;
    app::LoopRequests requests;
};

TEST_F(InputMapperTest, MouseDragIsFingerZeroInDrawablePixels) {
    feed(mouse_motion(10, 10));
    frame();
    EXPECT_EQ(input.touch_count(), 0) << "moving without the button is no touch";
    // Window point (10, 10) times the density of 2.
    EXPECT_EQ(input.mouse_position(), Vec2(20, 20));

    feed(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 50));
    // The press is flagged at once, before the input frame that shows the touch.
    EXPECT_TRUE(requests.pressed);
    frame();
    ASSERT_NE(input.find_touch(0), nullptr);
    EXPECT_EQ(input.find_touch(0)->position, Vec2(200, 100));
    EXPECT_EQ(input.find_touch(0)->phase, engine::TouchPhase::began);

    feed(mouse_motion(110, 40));
    frame();
    EXPECT_EQ(input.find_touch(0)->phase, engine::TouchPhase::moved);
    // The pointer went 10 points right and 10 up, which is 20 drawable pixels each way; y keeps
    // growing downwards, so going up is negative.
    EXPECT_EQ(input.find_touch(0)->delta_position, Vec2(20, -20));

    feed(mouse_button(SDL_MOUSEBUTTONUP, 110, 40));
    frame();
    EXPECT_EQ(input.find_touch(0)->phase, engine::TouchPhase::ended);
    // An ended touch is still reported for the frame of its release and is gone in the next.
    frame();
    EXPECT_EQ(input.touch_count(), 0);
}

TEST_F(InputMapperTest, OtherButtonsAndTouchMadeMouseEventsAreNoFingers) {
    feed(mouse_button(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_RIGHT));
    SDL_Event synthetic = mouse_button(SDL_MOUSEBUTTONDOWN, 100, 50);
    // SDL can make mouse events out of touches and marks them with this id. Taking them as well as
    // the finger events would turn one finger into two.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    feed(synthetic);
    frame();
    EXPECT_EQ(input.touch_count(), 0);
}

TEST_F(InputMapperTest, TouchesGetTheirOwnFingersBesideTheMouse) {
    feed(mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10));
    feed(finger(SDL_FINGERDOWN, 7001, 0.5f, 0.5f));
    feed(finger(SDL_FINGERDOWN, 7002, 0.25f, 1.0f));
    frame();
    // The mouse holds id 0 and the touches take 1 and 2 in the order they landed, independent of
    // the large ids SDL gives them.
    ASSERT_EQ(input.touch_count(), 3);
    ASSERT_NE(input.find_touch(1), nullptr);
    ASSERT_NE(input.find_touch(2), nullptr);
    EXPECT_EQ(input.find_touch(1)->position, Vec2(640, 360));
    // Fractions are multiplied by the screen size alone: 0.25 of 1280 is 320 and 1.0 of 720 is
    // 720. The density of 2 plays no part here.
    EXPECT_EQ(input.find_touch(2)->position, Vec2(320, 720));

    // The first frame reports the finger as ended and the second drops it, which frees id 1 for
    // the next finger.
    feed(finger(SDL_FINGERUP, 7001, 0.5f, 0.5f));
    frame();
    frame();
    // A new finger takes the lowest free id.
    feed(finger(SDL_FINGERDOWN, 7003, 0.1f, 0.1f));
    frame();
    ASSERT_NE(input.find_touch(1), nullptr);
    EXPECT_EQ(input.find_touch(1)->position, Vec2(128, 72));
    // A lift or move of a finger that never went down is ignored.
    feed(finger(SDL_FINGERMOTION, 9999, 0.9f, 0.9f));
    frame();
    // The three are the mouse, finger 7002 and finger 7003; the unknown finger has added none.
    EXPECT_EQ(input.touch_count(), 3);
}

TEST_F(InputMapperTest, GameKeysWheelAndJumpGoThrough) {
    struct Case {
        SDL_Keycode sym;
        engine::Key key;
    };
    // Escape and the phone's Back key both arrive as the game's escape key.
    const Case keys[] = {{SDLK_r, engine::Key::r},
                         {SDLK_q, engine::Key::q},
                         {SDLK_z, engine::Key::z},
                         {SDLK_x, engine::Key::x},
                         {SDLK_c, engine::Key::c},
                         {SDLK_v, engine::Key::v},
                         {SDLK_LSHIFT, engine::Key::left_shift},
                         {SDLK_ESCAPE, engine::Key::escape},
                         {SDLK_AC_BACK, engine::Key::escape}};
    // Each key is released before the next one is pressed. Escape and Back share a game key, so
    // without the release the second would not show up as newly pressed.
    for (const Case& c : keys) {
        feed(key(SDL_KEYDOWN, c.sym));
        frame();
        EXPECT_TRUE(input.key_down(c.key)) << "key " << c.sym;
        feed(key(SDL_KEYUP, c.sym));
        frame();
        EXPECT_TRUE(input.key_up(c.key)) << "key " << c.sym;
    }
    // The game's debug keys (A starts losing health) are not the player's.
    feed(key(SDL_KEYDOWN, SDLK_a));
    frame();
    EXPECT_FALSE(input.key(engine::Key::a));

    feed(key(SDL_KEYDOWN, SDLK_SPACE));
    frame();
    EXPECT_TRUE(input.button_down("Jump"));

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -2.0f;
    feed(wheel);
    frame();
    // A wheel step counts as 0.1 on the axis, so -2 steps give -0.2, and the sign is kept.
    EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), -0.2f);
    frame();
    EXPECT_FLOAT_EQ(input.axis("Mouse ScrollWheel"), 0.0f) << "the wheel moves for one frame";
}

TEST_F(InputMapperTest, WindowRequests) {
    // Pairs an event with a pointer to the request flag it must raise, so one loop can check them
    // all. Only that flag is looked at; others raised by the same event go unnoticed.
    struct Case {
        SDL_Event event;
        bool app::LoopRequests::*flag;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // Copied from the focus event to keep the window event type; only the kind of window event
    // changes.
    SDL_Event minimised = focus;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_Event restored = focus;
    restored.window.event = SDL_WINDOWEVENT_RESTORED;
    const auto app_event = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    const Case cases[] = {{quit, &app::LoopRequests::quit},
                          {app_event(SDL_APP_TERMINATING), &app::LoopRequests::quit},
                          {focus, &app::LoopRequests::focus_lost},
                          {resized, &app::LoopRequests::resized},
                          {minimised, &app::LoopRequests::left_screen},
                          {app_event(SDL_APP_WILLENTERBACKGROUND), &app::LoopRequests::left_screen},
                          {app_event(SDL_APP_DIDENTERBACKGROUND), &app::LoopRequests::left_screen},
                          {restored, &app::LoopRequests::returned_to_screen},
                          {app_event(SDL_APP_WILLENTERFOREGROUND), &app::LoopRequests::returned_to_screen},
                          {app_event(SDL_APP_DIDENTERFOREGROUND), &app::LoopRequests::returned_to_screen},
                          {key(SDL_KEYDOWN, SDLK_F11), &app::LoopRequests::toggle_fullscreen},
                          {key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), &app::LoopRequests::toggle_fullscreen},
                          {key(SDL_KEYDOWN, SDLK_ESCAPE), &app::LoopRequests::back},
                          {key(SDL_KEYDOWN, SDLK_AC_BACK), &app::LoopRequests::back}};
    for (const Case& c : cases) {
        // Cleared for each case, because several share a flag and one left over from the case
        // before would let the next pass without doing anything.
        requests = {};
        feed(c.event);
        EXPECT_TRUE(requests.*c.flag) << c.event.type;
    }
    // The last case has just raised the Back flag, which the repeat check below needs to find
    // lowered.
    requests = {};
    feed(key(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_FALSE(requests.toggle_fullscreen) << "Enter alone";
    SDL_Event repeat = key(SDL_KEYDOWN, SDLK_ESCAPE);
    // SDL marks the key events it sends while a key is held down with a non-zero repeat.
    repeat.key.repeat = 1;
    feed(repeat);
    EXPECT_FALSE(requests.back) << "a held Escape presses Back once";
}

TEST_F(InputMapperTest, BlockedPressesReachOnlyTheLoop) {
    feed(mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10));
    frame();
    // The finger pressed before the block is cancelled rather than ended, so the game can tell it
    // from a real release. The change is read after the next frame.
    mapper.set_blocked(true, input);
    frame();
    EXPECT_EQ(input.find_touch(0)->phase, engine::TouchPhase::canceled) << "a press under a new full-screen ad lets go";
    // The press before the block has already raised the flag, so it must be lowered to show that a
    // blocked press raises it again.
    requests = {};
    feed(mouse_button(SDL_MOUSEBUTTONDOWN, 20, 20));
    feed(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    frame();
    EXPECT_TRUE(requests.pressed);
    // Neither the mouse nor the finger gets through, and the cancelled touch has gone by this
    // frame as well.
    EXPECT_EQ(input.touch_count(), 0);
    // Back closes the ad (the loop's Back request) and does not reach the game's keys.
    for (const SDL_Keycode back : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        // Lowered for each key, so that Back on the phone has to raise the request itself and
        // cannot pass on Escape's.
        requests = {};
        feed(key(SDL_KEYDOWN, back));
        frame();
        EXPECT_TRUE(requests.back) << back;
        EXPECT_FALSE(input.key(engine::Key::escape)) << back;
    }
}

}  // namespace
