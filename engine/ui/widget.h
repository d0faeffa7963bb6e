#pragma once
// The base of everything on a canvas: an anchored rectangle laid out inside
// its parent widget (or the canvas), a tint, and whether it catches touches.
//
// Layout convention. Canvas space is in canvas units with the origin at the
// canvas's bottom left and y up; the canvas covers the screen and one unit is
// Canvas::scale_factor pixels. Per axis, with the parent rectangle [lo, hi]:
//   anchor points  a0 = lo + anchor_min * (hi - lo),  a1 = lo + anchor_max * (hi - lo)
//   extent         (a1 - a0) + size      (size is the width when the anchors
//                                        meet, a size delta when they stretch)
//   pivot point    a0 + (a1 - a0) * pivot + anchored_position
//   rectangle      starts at pivot point - pivot * extent
// so anchored_position moves the pivot away from the point between the anchors
// that the pivot picks, in canvas units, y up. The object's local scale (x, y)
// scales the rectangle and everything below it about the pivot point; position
// and rotation of the transform play no part. screen_rect() turns the result
// into screen pixels, origin top left, y down.
//
// A widget inside_safe_area is laid out in the part of its parent's rectangle
// that lies in the screen's safe area (World::safe_area_insets): anchored to a
// corner or an edge, it keeps clear of a notch or a rounded corner.

#include "engine/core/component.h"
#include "engine/ui/color.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;

// A finger as the interface hands it to the control it pressed.
struct PointerEvent {
    int finger_id = 0;
    Vec2 position{0.0f};  // screen pixels
    Vec2 screen_size{0.0f};
};

class Widget : public Component {
    ENGINE_COMPONENT(Widget)
public:
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchored_position{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};
    Color color;
    // Catches touches, and so covers whatever lies under it.
    bool raycast_target = true;
    // Laid out in the safe area's part of its parent's rectangle (see above).
    bool inside_safe_area = false;

    // Where this widget lies on a screen of `screen_size` pixels, with its
    // world's safe area. Without a canvas above it, it is laid out on the
    // screen at one pixel per unit.
    Rect screen_rect(Vec2 screen_size) const;
    // The nearest canvas on this object or above it.
    Canvas* canvas() const;

private:
    friend class UiSystem;
    // A control takes the presses of fingers that land on it or on a
    // widget below it; the interface calls these from its input pass.
    virtual bool is_control() const { return false; }
    virtual void pointer_down(const PointerEvent& /*pointer*/) {}
    virtual void pointer_move(const PointerEvent& /*pointer*/) {}
    // The finger lifted; `over` tells whether it lifted over this control.
    virtual void pointer_up(const PointerEvent& /*pointer*/, bool /*over*/) {}
    // The press ended without a lift: a cancelled touch, or this control switched off.
    virtual void pointer_cancel(const PointerEvent& /*pointer*/) {}
};

}  // namespace engine
