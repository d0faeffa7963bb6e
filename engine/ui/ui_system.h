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
//
// Nothing walks the scenes per frame: canvases sign in when enabled and out
// when disabled, and the draw order is worked out from them once and kept
// until the hierarchy changes (World::hierarchy_revision, an object on the
// way from a listed widget to its root given another parent, or a canvas's
// sort order changed). Touches and the renderer read the same kept list.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/widget.h"

namespace engine {

struct Touch;
class Canvas;

// Screen points and sizes are the world's (World::screen_size).
class UiSystem : public System {
public:
    // The topmost raycast target at a screen point, or nullptr.
    Widget* hit_test(World& world, Vec2 screen_point) const;
    // Active and enabled widgets of active canvases, back to front. The list
    // is the system's own: valid until the hierarchy changes.
    const std::vector<Widget*>& widgets_in_draw_order(World& world) const;
    // Times the draw order was worked out since the system was made.
    std::uint64_t orders_made() const { return orders_made_; }

    ImmediateGui& gui() { return gui_; }
    const ImmediateGui& gui() const { return gui_; }
    // What the last finished GUI pass drew.
    const std::vector<Label>& last_labels() const { return gui_.last_labels(); }

    void input(World& world) override;
    void render(World& world) override;

private:
    friend class Canvas;
    void add_canvas(Canvas& canvas);
    void remove_canvas(const Canvas& canvas);
    // Whether the kept order still holds for `world`.
    bool order_holds(const World& world) const;
    void make_order(World& world) const;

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

    // The live canvases, in the order they signed in; canvases enabled before
    // this system was there are found by one walk when the order is first made.
    mutable std::vector<Canvas*> canvases_;
    mutable bool canvases_found_ = false;
    // The kept draw order and what it relies on: the world's revision, each
    // object on the way from a canvas's root to its widgets with the parent it
    // had, each canvas with the sort order it had.
    struct Spine {
        Handle<Object> object;
        const Object* parent;
    };
    mutable bool order_made_ = false;
    mutable std::uint64_t order_revision_ = 0;
    mutable std::vector<Widget*> order_;
    mutable std::vector<Spine> spine_;
    mutable std::vector<std::pair<Canvas*, int>> sort_orders_;
    mutable std::uint64_t orders_made_ = 0;
};

// The world's immediate-mode GUI, or nullptr when it has no UiSystem.
ImmediateGui* immediate_gui(World& world);

}  // namespace engine
