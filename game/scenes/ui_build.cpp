/*
 * The scene builders compose their interface from these helpers, each of which goes through
 * `widget` or adds a component, then hands back a reference so that the caller can keep adjusting
 * it.
 */
#include "game/scenes/ui_build.h"

namespace game::ui_build {

engine::Image& engine_image(engine::Object& parent, std::string name, Anchor anchor) {
    return widget<engine::Image>(parent, std::move(name), anchor, {0, 0}, {0, 0});
}

engine::Text& label(engine::Object& parent, std::string name, Anchor anchor, engine::Vec2 position, engine::Vec2 size,
                    std::string text, float font_size) {
    auto& t = widget<engine::Text>(parent, std::move(name), anchor, position, size);
    t.text = std::move(text);
    t.font_size = font_size;
    return t;
}

engine::Button& button(engine::Object& parent, std::string name, Anchor anchor, engine::Vec2 position,
                       engine::Vec2 size, const std::string& caption, std::function<void()> on_click) {
    auto& b = widget<engine::Button>(parent, std::move(name), anchor, position, size);
    b.on_click = std::move(on_click);
    // `name` was moved into the widget above, so the caption's name is read back from the object:
    // "Play" gets a child "PlayLabel".
    auto& caption_text = label(b.object(), b.object().name() + "Label", stretch, {0, 0}, {0, 0}, caption, 28);
    // The caption covers the button's whole rectangle and would otherwise take pointer hits meant
    // for it.
    caption_text.raycast_target = false;
    return b;
}

engine::Canvas& canvas(engine::Object& object) {
    auto& c = object.add_component<engine::Canvas>();
    c.fit_reference = true;
    return c;
}

engine::Object& panel(engine::Object& canvas, std::string name, engine::Color tint) {
    auto& background = engine_image(canvas, std::move(name), stretch);
    background.color = tint;
    return background.object();
}

}  // namespace game::ui_build
