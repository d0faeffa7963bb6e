#pragma once
// The interface in the frame: in the input pass it routes this frame's touches
// to the controls under them (buttons click, sliders drag, touch pads hold
// their virtual button), and it owns the immediate-mode GUI list. Add it to the
// world before a renderer, so the renderer's render pass sees the finished list.
//
// Touches go to the topmost widget under the point that is a raycast target,
// among the active and enabled widgets of active canvases; that widget, or the
// nearest control above it in the hierarchy, takes the press. Draw order,
// back to front: canvases by sort_order (equal ones in hierarchy order, the
// active scene's before the surviving objects'), and inside a canvas the
// hierarchy order, so later siblings and children draw over earlier ones.

#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/widget.h"

namespace engine {

struct Touch;

// Screen points and sizes are the world's (World::screen_size).
class UiSystem : public System {
public:
    // The topmost raycast target at a screen point, or nullptr.
    Widget* hit_test(World& world, Vec2 screen_point) const;
    // Active and enabled widgets of active canvases, back to front; valid until the hierarchy changes.
    std::vector<Widget*> widgets_in_draw_order(World& world) const;

    ImmediateGui& gui() { return gui_; }
    const ImmediateGui& gui() const { return gui_; }
    // What the last finished GUI pass drew.
    const std::vector<Label>& last_labels() const { return gui_.last_labels(); }

    void input(World& world) override;
    void render(World& world) override;

private:
    struct Press {
        int finger_id = 0;
        Handle<Widget> control;
        Vec2 position{0.0f};
    };

    Widget* control_at(World& world, Vec2 screen_point) const;
    void begin_press(World& world, const Touch& touch);
    void end_press(World& world, const Touch& touch, bool lifted);
    PointerEvent pointer(World& world, int finger_id, Vec2 position) const;
    template <class F>
    void deliver(Widget& control, std::string_view event, F&& call) const;

    std::vector<Press> presses_;
    ImmediateGui gui_;
};

// The world's immediate-mode GUI, or nullptr when it has no UiSystem.
ImmediateGui* immediate_gui(World& world);

}  // namespace engine
