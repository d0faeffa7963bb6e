#pragma once
// Turns SDL's events into the engine's input. Touches stay touches; the mouse
// becomes finger 0 while its left button is held, so a drag on the look pad
// turns the view and a click presses the control under it, exactly as a tap
// does (the interface does the hit test). The game's keys, the wheel and Space
// ("Jump") go through; the phone's Back key is Escape to the game. Window
// events and the system's word that the game leaves the screen or comes back,
// which the loop acts on, come back as requests.

#include <map>

#include "engine/input/input.h"
#include "engine/math/math.h"

union SDL_Event;

namespace app {

struct LoopRequests {
    bool quit = false;
    bool toggle_fullscreen = false;
    bool back = false;
    bool focus_lost = false;
    bool resized = false;
    // A click or tap started this frame (closes a full-screen ad).
    bool pressed = false;
    // The game left the screen (a phone sent it to the background, the
    // desktop minimised its window), or came back to it.
    bool left_screen = false;
    bool returned_to_screen = false;
};

class InputMapper {
public:
    static constexpr int mouse_finger = 0;

    // `pixels_per_point` scales window coordinates to drawable pixels;
    // `drawable` is the size touches are spread over.
    void handle(const SDL_Event& event, engine::Input& input, engine::Vec2 pixels_per_point, engine::Vec2 drawable,
                LoopRequests& requests);
    // While a full-screen ad covers the game, presses go to the ad, not the game.
    void set_blocked(bool blocked, engine::Input& input);

private:
    int finger_for(long long sdl_finger);

    std::map<long long, int> fingers_;
    bool mouse_down_ = false;
    bool blocked_ = false;
};

}  // namespace app
