#pragma once
// An on-screen virtual button (the look pad): while a finger that went down on
// it stays down, wherever it moves, Input::virtual_button(button_name) is held;
// the frame that finger lifts it reads released.

#include <string>

#include "engine/ui/widget.h"

namespace engine {

class TouchPad : public Widget {
    ENGINE_COMPONENT(TouchPad)
public:
    std::string button_name = "LeftTouchPad";

    // The finger holding the pad, or -1.
    int finger_id() const { return finger_id_; }

private:
    bool is_control() const override { return true; }
    void pointer_down(const PointerEvent& pointer) override;
    void pointer_up(const PointerEvent& pointer, bool over) override;
    void pointer_cancel(const PointerEvent& pointer) override;
    // A pad switched off or destroyed under a finger lets go of its button; the
    // next frame reads it released.
    void on_disable() override;
    void release_finger(int finger_id);

    int finger_id_ = -1;
};

}  // namespace engine
