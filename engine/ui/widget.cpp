#include "engine/ui/widget.h"

#include <algorithm>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/world.h"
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

// The canvas, and its safe part (canvas units, y up).
struct LayoutSpace {
    Vec2 size;
    Vec2 safe_min;
    Vec2 safe_max;
};

Frame frame_of(const Widget& widget, const LayoutSpace& space) {
    const Widget* parent_widget = layout_parent(widget);
    const Frame parent = parent_widget ? frame_of(*parent_widget, space) : Frame{Vec2(0.0f), space.size};

    Vec2 lo = parent.min, hi = parent.min + parent.extent;
    if (widget.inside_safe_area) {
        // The safe area in the parent's own space (canvas = scale * local + offset).
        for (int axis = 0; axis < 2; ++axis) {
            const float s = parent.scale[axis];
            if (s == 0.0f) continue;
            const float a = (space.safe_min[axis] - parent.offset[axis]) / s;
            const float b = (space.safe_max[axis] - parent.offset[axis]) / s;
            lo[axis] = std::max(lo[axis], std::min(a, b));
            hi[axis] = std::max(lo[axis], std::min(hi[axis], std::max(a, b)));
        }
    }
    const Vec2 a0 = lo + widget.anchor_min * (hi - lo);
    const Vec2 a1 = lo + widget.anchor_max * (hi - lo);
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
    const World::SafeAreaInsets safe = world().safe_area_insets();
    const LayoutSpace space{screen_size / k, Vec2(safe.left, safe.bottom) / k,
                      Vec2(screen_size.x - safe.right, screen_size.y - safe.top) / k};
    const Frame f = frame_of(*this, space);

    Vec2 lo = f.scale * f.min + f.offset;
    Vec2 hi = f.scale * (f.min + f.extent) + f.offset;
    // A mirrored widget still covers the same area.
    if (f.scale.x < 0.0f) std::swap(lo.x, hi.x);
    if (f.scale.y < 0.0f) std::swap(lo.y, hi.y);
    return Rect{lo.x * k, screen_size.y - hi.y * k, (hi.x - lo.x) * k, (hi.y - lo.y) * k};
}

}  // namespace engine
