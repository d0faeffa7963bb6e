/*
 * Tracks one press at a time, pairing each on_press with one on_release whether the finger lifts
 * or the pointer is cancelled. When it lifts over the button, on_release comes before on_click.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::click() {
    if (interactable && is_active_and_enabled() && on_click) on_click();
}

void Button::pointer_down(const PointerEvent& /*pointer*/) {
    // A second finger on a button already held is ignored.
    if (!interactable || pressed_) return;
    pressed_ = true;
    if (on_press) on_press();
}

void Button::pointer_up(const PointerEvent& /*pointer*/, bool over) {
    release();
    if (over) click();
}

void Button::pointer_cancel(const PointerEvent& /*pointer*/) { release(); }

void Button::release() {
    if (!pressed_) return;
    // Cleared first, so on_release already sees the button as not pressed.
    pressed_ = false;
    if (on_release) on_release();
}

}  // namespace engine
