#pragma once
// A pressable control: a finger that goes down on it and lifts on it clicks it.

#include <functional>

#include "engine/ui/widget.h"

namespace engine {

class Button : public Widget {
    ENGINE_COMPONENT(Button)
public:
    bool interactable = true;
    std::function<void()> on_click;
    // Press and release, for controls held down (hold breath): a finger went
    // down on the interactable button; that press ended, wherever the finger is.
    std::function<void()> on_press;
    std::function<void()> on_release;

    // Runs on_click when interactable, active and enabled; otherwise nothing happens.
    void click();
    // A finger that went down on this button is still down.
    bool pressed() const { return pressed_; }

private:
    bool is_control() const override { return true; }
    void pointer_down(const PointerEvent& pointer) override;
    void pointer_up(const PointerEvent& pointer, bool over) override;
    void pointer_cancel(const PointerEvent& pointer) override;
    void release();

    bool pressed_ = false;
};

}  // namespace engine
