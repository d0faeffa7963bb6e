/*
 * Sorts SDL events into two outputs: input for the game, written straight to engine::Input, and
 * flags in LoopRequests, which are set here and left to the loop to act on. The loop calls
 * set_blocked() before it polls, so one blocked state holds for all the events of a frame. Mouse
 * and touch share one set of finger ids, and mouse_down_ and fingers_ remember which presses the
 * game knows about, so that moves and releases of other presses are dropped.
 */
#include "app/input_mapper.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace app {

namespace {

// The keys the game reads; the rest of the keyboard is not the game's.
std::optional<engine::Key> game_key(SDL_Keycode key) {
    // Keycodes follow the keyboard layout, so the letter on the key counts and not its position.
    switch (key) {
        case SDLK_r:
            return engine::Key::r;
        case SDLK_q:
            return engine::Key::q;
        case SDLK_z:
            return engine::Key::z;
        case SDLK_x:
            return engine::Key::x;
        case SDLK_c:
            return engine::Key::c;
        case SDLK_v:
            return engine::Key::v;
        case SDLK_LSHIFT:
            return engine::Key::left_shift;
        // The phone's Back key is the game's Escape: the exit confirmation in the menus.
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return engine::Key::escape;
        // Space and F11 end up here too; handle() deals with them itself.
        default:
            return std::nullopt;
    }
}

}  // namespace

int InputMapper::finger_for(long long sdl_finger) {
    // A touch keeps its id from down to up, so its moves continue the same drag.
    if (auto it = fingers_.find(sdl_finger); it != fingers_.end()) return it->second;
    // The lowest id not held, above the mouse's.
    const auto taken = [&](int candidate) {
        return std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == candidate; });
    };
    int id = mouse_finger + 1;
    while (taken(id)) ++id;
    // The id stays taken until the touch is erased: with 1 and 2 held, lifting 1 gives the next
    // new touch 1 again.
    fingers_[sdl_finger] = id;
    return id;
}

void InputMapper::set_blocked(bool blocked, engine::Input& input) {
    // Acts just on the change to blocked, since the loop calls this each frame. Forgetting the
    // presses also means that one still held when the ad closes does not come back to life: its
    // moves and release find no entry, and the player has to press anew.
    if (blocked && !blocked_) {
        // Fingers already down on the game let go of it.
        if (mouse_down_) input.cancel_finger(mouse_finger);
        for (const auto& [sdl, id] : fingers_) input.cancel_finger(id);
        fingers_.clear();
        mouse_down_ = false;
    }
    blocked_ = blocked;
}

void InputMapper::handle(const SDL_Event& event, engine::Input& input, engine::Vec2 pixels_per_point,
                         engine::Vec2 drawable, LoopRequests& requests) {
    auto mouse_point = [&](int x, int y) {
        // At 2 pixels per point, a click at (100, 50) lands on pixel (200, 100).
        return engine::Vec2(static_cast<float>(x) * pixels_per_point.x, static_cast<float>(y) * pixels_per_point.y);
    };
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // The flags are set and not cleared here, so several events in one frame add up and
            // their order does not matter.
            requests.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            requests.left_screen = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            requests.returned_to_screen = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) requests.focus_lost = true;
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) requests.left_screen = true;
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) requests.returned_to_screen = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) requests.resized = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            const SDL_Keycode key = event.key.keysym.sym;
            // A held key sends repeated downs; without this check, holding F11 would keep
            // switching full screen on and off.
            if (down && !event.key.repeat) {
                const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
                if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))
                    requests.toggle_fullscreen = true;
                if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) requests.back = true;
            }
            if (key == SDLK_SPACE) input.set_button("Jump", down);
            // A Back that closes a full-screen ad is the ad's, not the game's as well.
            const bool taken_by_ad = blocked_ && down && (key == SDLK_ESCAPE || key == SDLK_AC_BACK);
            // Releases pass even while blocked, so a key held when the ad appeared does not stay
            // down in the game.
            if (const auto k = game_key(key); k && !taken_by_ad) input.set_key(*k, down);
            break;
        }
        case SDL_MOUSEWHEEL:
            // SDL also reports touches as mouse events under this id. They are skipped here and in
            // the button and motion cases, or one touch would act as two fingers.
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // One notch is a tenth, as the game's wheel axis is scaled.
            input.add_axis("Mouse ScrollWheel",
                           0.1f * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY
                                                                                   : event.wheel.preciseY));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // Set before the blocked check, because the loop needs this click to close the ad
            // although the game must not get it.
            requests.pressed = true;
            if (blocked_) break;
            mouse_down_ = true;
            input.put_finger(mouse_finger, mouse_point(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            input.set_mouse_position(mouse_point(event.motion.x, event.motion.y));
            // Without the button held, a move shifts the pointer position but puts no finger down.
            if (mouse_down_) input.put_finger(mouse_finger, mouse_point(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only if its press reached the game; one that began on an ad, or was
            // cancelled by it, is ignored.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouse_down_)
                break;
            mouse_down_ = false;
            input.lift_finger(mouse_finger);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.type == SDL_FINGERDOWN) requests.pressed = true;
            if (blocked_) break;
            const long long sdl_id = static_cast<long long>(event.tfinger.fingerId);
            // Has to come before finger_for(), which would hand a new id to a touch the game never
            // saw start, such as one held since an ad was showing.
            if (event.type != SDL_FINGERDOWN && !fingers_.contains(sdl_id)) break;
            const int id = finger_for(sdl_id);
            if (event.type == SDL_FINGERUP) {
                input.lift_finger(id);
                // Erased after the lift, which frees the id for the next touch.
                fingers_.erase(sdl_id);
            } else {
                // SDL gives touches as fractions of the window, so 0.5 across a drawable 1920 wide
                // is pixel 960; pixels_per_point plays no part.
                input.put_finger(id, {event.tfinger.x * drawable.x, event.tfinger.y * drawable.y});
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace app
