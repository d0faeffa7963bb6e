#include "engine/ui/widget.h"

#include <utility>

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

// A rectangle in a widget's own canvas space, and the map from that space to
// the canvas's: canvas = scale * local + offset.
struct Frame {
    Vec2 min{0.0f};
    Vec2 extent{0.0f};
    Vec2 scale{1.0f};
    Vec2 offset{0.0f};
};

// The widget this one is laid out in, or nullptr when that is the canvas (or the screen).
const Widget* layout_parent(const Widget& widget) {
    if (widget.object().get_component<Canvas>()) return nullptr;
    for (const Object* o = widget.object().parent(); o; o = o->parent()) {
        if (const Widget* parent = o->get_component<Widget>()) return parent;
        if (o->get_component<Canvas>()) return nullptr;
    }
    return nullptr;
}

Frame frame_of(const Widget& widget, Vec2 canvas_size) {
    const Widget* parent_widget = layout_parent(widget);
    const Frame parent = parent_widget ? frame_of(*parent_widget, canvas_size) : Frame{Vec2(0.0f), canvas_size};

    const Vec2 a0 = parent.min + widget.anchor_min * parent.extent;
    const Vec2 a1 = parent.min + widget.anchor_max * parent.extent;
    const Vec2 extent = (a1 - a0) + widget.size;
    const Vec2 pivot_point = a0 + (a1 - a0) * widget.pivot + widget.anchored_position;
    const Vec3 local_scale = widget.transform().local_scale();
    const Vec2 scale(local_scale.x, local_scale.y);

    Frame frame;
    frame.min = pivot_point - widget.pivot * extent;
    frame.extent = extent;
    frame.scale = parent.scale * scale;
    frame.offset = parent.scale * (pivot_point - scale * pivot_point) + parent.offset;
    return frame;
}

}  // namespace

Canvas* Widget::canvas() const { return get_component_in_parent<Canvas>(); }

Rect Widget::screen_rect(Vec2 screen_size) const {
    const Canvas* c = canvas();
    const float k = c ? c->scale_factor(screen_size) : 1.0f;
    const Frame f = frame_of(*this, screen_size / k);

    Vec2 lo = f.scale * f.min + f.offset;
    Vec2 hi = f.scale * (f.min + f.extent) + f.offset;
    // A mirrored widget still covers the same area.
    if (f.scale.x < 0.0f) std::swap(lo.x, hi.x);
    if (f.scale.y < 0.0f) std::swap(lo.y, hi.y);
    return Rect{lo.x * k, screen_size.y - hi.y * k, (hi.x - lo.x) * k, (hi.y - lo.y) * k};
}

}  // namespace engine
