#include "engine/ui/touch_pad.h"

#include "engine/input/input.h"

namespace engine {

void TouchPad::pointer_down(const PointerEvent& pointer) {
    if (finger_id_ >= 0) return;  // one finger drives the pad; a second one is ignored
    finger_id_ = pointer.finger_id;
    input().set_virtual_button_now(button_name, true);
}

void TouchPad::pointer_up(const PointerEvent& pointer, bool /*over*/) { release_finger(pointer.finger_id); }
void TouchPad::pointer_cancel(const PointerEvent& pointer) { release_finger(pointer.finger_id); }

void TouchPad::on_disable() {
    if (finger_id_ < 0) return;
    finger_id_ = -1;
    // Outside the input pass: released from the next frame on, so that frame sees the release.
    input().set_virtual_button(button_name, false);
}

void TouchPad::release_finger(int finger_id) {
    if (finger_id_ < 0 || finger_id != finger_id_) return;
    finger_id_ = -1;
    input().set_virtual_button_now(button_name, false);
}

}  // namespace engine
