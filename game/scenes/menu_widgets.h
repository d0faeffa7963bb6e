#pragma once
// The front end's look, over ui_build's plain widgets: its colours, buttons
// with an icon and a caption, coin counters, framed cards, and the pop every
// panel and menu button opens with.

#include <functional>
#include <string>

#include "engine/ui/tween.h"
#include "game/scenes/ui_build.h"

namespace game::menu_widgets {

// Amber on a dark, slightly green ground: a hunter's colours.
inline constexpr engine::Color amber{1.0f, 0.74f, 0.26f, 1.0f};
inline constexpr engine::Color cream{0.96f, 0.93f, 0.84f, 1.0f};
inline constexpr engine::Color muted{0.72f, 0.76f, 0.7f, 1.0f};
inline constexpr engine::Color night{0.03f, 0.05f, 0.04f, 1.0f};
inline constexpr engine::Color button_tint{0.85f, 0.95f, 0.8f, 1.0f};

// A button with a square icon at its left and a left-aligned caption after it.
engine::Button& icon_button(engine::Object& parent, std::string name, ui_build::Anchor anchor, engine::Vec2 position,
                            engine::Vec2 size, const std::string& caption, const char* icon,
                            std::function<void()> on_click);
// A square button showing only an icon (arrows).
engine::Button& icon_only_button(engine::Object& parent, std::string name, ui_build::Anchor anchor,
                                 engine::Vec2 position, float side, const char* icon, std::function<void()> on_click);
// A pill with the coin icon and the balance; returns the balance's text.
engine::Text& coin_counter(engine::Object& parent, std::string name, ui_build::Anchor anchor, engine::Vec2 position);
// A dark card with a thin amber frame, for dialogs and the shop's details.
engine::Image& card(engine::Object& parent, std::string name, ui_build::Anchor anchor, engine::Vec2 position,
                    engine::Vec2 size);
// A label in a colour of its own, aligned as asked.
engine::Text& styled_label(engine::Object& parent, std::string name, ui_build::Anchor anchor, engine::Vec2 position,
                           engine::Vec2 size, std::string text, float font_size, engine::Color color,
                           engine::TextAlign align = engine::TextAlign::middle_center);
// A full-screen panel that pops open (from a little smaller) every time it is switched on.
engine::Object& popping_panel(engine::Object& canvas, std::string name, engine::Color tint);
// A modal dialog: a full-screen dimmer that catches every touch, with a card in the middle.
engine::Object& dialog(engine::Object& parent, std::string name, engine::Vec2 card_size, engine::Image** card_out);
// The open/close tween a menu button plays when its menu opens.
engine::OpenCloseTween& pop_in(engine::Object& object, float duration);

}  // namespace game::menu_widgets
