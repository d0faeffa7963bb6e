#pragma once
// Small helpers the scene builders lay out their interface with: widgets
// anchored in their parent's rectangle, labels, buttons with a caption and
// full-screen panels.

#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game::ui_build {

// Anchors in the parent's rectangle: 0,0 bottom left, 1,1 top right.
struct Anchor {
    engine::Vec2 min;
    engine::Vec2 max;
};
inline constexpr Anchor centre{{0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr Anchor stretch{{0.0f, 0.0f}, {1.0f, 1.0f}};
inline constexpr Anchor top_left{{0.0f, 1.0f}, {0.0f, 1.0f}};
inline constexpr Anchor top_centre{{0.5f, 1.0f}, {0.5f, 1.0f}};
inline constexpr Anchor top_right{{1.0f, 1.0f}, {1.0f, 1.0f}};
inline constexpr Anchor bottom_left{{0.0f, 0.0f}, {0.0f, 0.0f}};
inline constexpr Anchor bottom_right{{1.0f, 0.0f}, {1.0f, 0.0f}};
inline constexpr Anchor bottom_centre{{0.5f, 0.0f}, {0.5f, 0.0f}};

// The interface layer.
inline constexpr int ui_layer = 5;

// Spans its parent along a whole axis: a backdrop, a tint, a shade.
constexpr bool spans_parent(Anchor anchor) {
    return (anchor.min.x == 0.0f && anchor.max.x == 1.0f) || (anchor.min.y == 0.0f && anchor.max.y == 1.0f);
}

// Backdrops reach under a phone's notch and round corners; everything else
// (buttons, texts, bars, cards) keeps to the screen's safe area.
template <class W>
W& widget(engine::Object& parent, std::string name, Anchor anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::Object& o = parent.scene().create_object(std::move(name), &parent);
    o.set_layer(ui_layer);
    W& w = o.add_component<W>();
    w.anchor_min = anchor.min;
    w.anchor_max = anchor.max;
    w.anchored_position = position;
    w.size = size;
    w.inside_safe_area = !spans_parent(anchor);
    return w;
}

// The canvas of a scene's interface: laid out for 1280 x 720 and scaled so
// that all of that fits on any screen (see engine::Canvas::fit_reference).
engine::Canvas& canvas(engine::Object& object);

// An image filling `anchor` exactly.
engine::Image& engine_image(engine::Object& parent, std::string name, Anchor anchor);
engine::Text& label(engine::Object& parent, std::string name, Anchor anchor, engine::Vec2 position, engine::Vec2 size,
                    std::string text, float font_size);
engine::Button& button(engine::Object& parent, std::string name, Anchor anchor, engine::Vec2 position,
                       engine::Vec2 size, const std::string& caption, std::function<void()> on_click);
// A full-screen tinted panel; panels are switched as objects.
engine::Object& panel(engine::Object& canvas, std::string name, engine::Color tint);

}  // namespace game::ui_build
