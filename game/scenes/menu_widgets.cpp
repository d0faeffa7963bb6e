/*
 * Assembles the front end's styled controls from ui_build's plain widgets, each call adding
 * objects under the parent it is given and returning the part a caller will want to change or
 * switch. Labels go through styled_label, and the dialog builds its body with card. The popping
 * pieces carry an OpenCloseTween that scales the object it sits on. Decorative children ignore
 * raycasts, so a touch on them falls to the control behind.
 */
#include "game/scenes/menu_widgets.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game::menu_widgets {

using namespace ui_build;

engine::Text& styled_label(engine::Object& parent, std::string name, Anchor anchor, engine::Vec2 position,
                           engine::Vec2 size, std::string text, float font_size, engine::Color color,
                           engine::TextAlign align) {
    auto& t = label(parent, std::move(name), anchor, position, size, std::move(text), font_size);
    t.color = color;
    t.align = align;
    return t;
}

engine::Button& icon_button(engine::Object& parent, std::string name, Anchor anchor, engine::Vec2 position,
                            engine::Vec2 size, const std::string& caption, const char* icon,
                            std::function<void()> on_click) {
    // The name is moved into the widget here, so the children below take theirs from
    // b.object().name(); reading name again would give an unspecified string.
    auto& b = widget<engine::Button>(parent, std::move(name), anchor, position, size);
    b.on_click = std::move(on_click);
    b.color = button_tint;
    // Icon, margins and font all scale with the button's height. At height 100 the icon is 52 wide
    // with a 28 margin, so its centre sits at 28 + 26 = 54 from the left edge.
    const float side = size.y * 0.52f;
    const float inset = size.y * 0.28f;
    auto& picture = widget<engine::Image>(b.object(), b.object().name() + "Icon", {{0.0f, 0.5f}, {0.0f, 0.5f}},
                                          {inset + side * 0.5f, 0.0f}, {side, side});
    picture.sprite = icon;
    picture.color = amber;
    picture.raycast_target = false;
    // The caption starts one margin after the icon and ends one margin before the right edge. At
    // height 100 text_left is 28 + 52 + 28 = 108; the stretched label is 136 narrower than the
    // button and shifted right by 40, which leaves 108 free on the left and 28 on the right.
    const float text_left = inset * 2.0f + side;
    auto& text = styled_label(b.object(), b.object().name() + "Label", stretch, {(text_left - inset) * 0.5f, 0.0f},
                              {-text_left - inset, 0.0f}, caption, size.y * 0.38f, cream,
                              engine::TextAlign::middle_left);
    text.raycast_target = false;
    return b;
}

engine::Button& icon_only_button(engine::Object& parent, std::string name, Anchor anchor, engine::Vec2 position,
                                 float side, const char* icon, std::function<void()> on_click) {
    auto& b = widget<engine::Button>(parent, std::move(name), anchor, position, {side, side});
    b.on_click = std::move(on_click);
    b.color = button_tint;
    auto& picture = widget<engine::Image>(b.object(), b.object().name() + "Icon", centre, {0, 0},
                                          {side * 0.55f, side * 0.55f});
    picture.sprite = icon;
    picture.color = amber;
    picture.raycast_target = false;
    return b;
}

engine::Text& coin_counter(engine::Object& parent, std::string name, Anchor anchor, engine::Vec2 position) {
    auto& pill = widget<engine::Image>(parent, name + "Pill", anchor, position, {230, 62});
    pill.color = {0.0f, 0.0f, 0.0f, 0.55f};
    pill.raycast_target = false;
    auto& coin = widget<engine::Image>(pill.object(), name + "Icon", {{0.0f, 0.5f}, {0.0f, 0.5f}}, {36, 0}, {44, 44});
    coin.sprite = "coin";
    coin.raycast_target = false;
    // The text keeps the plain name, while the pill and icon get suffixes, so name is moved only
    // in this last use. The label is 230 - 90 = 140 wide and shifted by 36, so it starts 81 from
    // the pill's left edge, clear of the coin, which ends at 58.
    return styled_label(pill.object(), std::move(name), stretch, {36, 0}, {-90, 0}, "", 34, amber,
                        engine::TextAlign::middle_left);
}

engine::Image& card(engine::Object& parent, std::string name, Anchor anchor, engine::Vec2 position, engine::Vec2 size) {
    auto& frame = widget<engine::Image>(parent, name, anchor, position, size);
    frame.color = {amber.r, amber.g, amber.b, 0.85f};
    // Being 6 smaller in both directions, the inner image leaves 3 units of the amber frame
    // showing on every side.
    auto& inner = widget<engine::Image>(frame.object(), name + "Inner", stretch, {0, 0}, {-6, -6});
    inner.color = {0.05f, 0.08f, 0.06f, 0.96f};
    inner.raycast_target = false;
    return frame;
}

// Grows the object from nothing to full size. Unlike the two panels below, it leaves
// play_on_enable at the tween's default.
engine::OpenCloseTween& pop_in(engine::Object& object, float duration) {
    auto& tween = object.add_component<engine::OpenCloseTween>();
    tween.duration = duration;
    tween.closed_scale = engine::Vec3(0.0f);
    tween.open_scale = engine::Vec3(1.0f);
    return tween;
}

engine::Object& popping_panel(engine::Object& canvas, std::string name, engine::Color tint) {
    engine::Object& p = panel(canvas, std::move(name), tint);
    auto& tween = p.add_component<engine::OpenCloseTween>();
    tween.duration = 0.25f;
    tween.closed_scale = engine::Vec3(0.94f, 0.94f, 1.0f);
    tween.play_on_enable = true;
    return p;
}

engine::Object& dialog(engine::Object& parent, std::string name, engine::Vec2 card_size, engine::Image** card_out) {
    auto& dimmer = engine_image(parent, name, stretch);
    dimmer.color = {0.0f, 0.0f, 0.0f, 0.62f};
    // The card is a child of the dimmer, so switching the returned object shows or hides both.
    // Only the card has the tween: the dimmer covers the screen at full size while the card grows.
    engine::Image& body = card(dimmer.object(), dimmer.object().name() + "Card", centre, {0, 0}, card_size);
    auto& tween = body.object().add_component<engine::OpenCloseTween>();
    tween.duration = 0.22f;
    tween.closed_scale = engine::Vec3(0.7f, 0.7f, 1.0f);
    tween.play_on_enable = true;
    // Callers that don't need the card may pass null. Content meant to scale with the card belongs
    // under it, not under the returned dimmer.
    if (card_out) *card_out = &body;
    return dimmer.object();
}

}  // namespace game::menu_widgets
