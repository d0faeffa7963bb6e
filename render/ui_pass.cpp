/*
 * Turns the frame's widgets, immediate labels, ad overlays and screen cutouts into geometry for
 * one UiBatch, which is flushed once at the end of draw(). collect() stores raw widget pointers in
 * drawing order, and scope_lens() and draw() both read that list, so it has to run first and the
 * widgets must outlive the draw. Each widget is sorted by its dynamic type, and images further by
 * their style, with draw_filled() taking those that no special style claims. Queue order is paint
 * order throughout.
 */
#include "render/ui_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/services/house_ads.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "render/ad_overlays.h"
#include "render/screen_cutouts.h"

namespace render {

namespace {

// What one canvas unit of this widget measures on screen: the canvas's scale
// and the scales of the widgets it sits in, as its rectangle got them.
float pixels_per_unit(const engine::Widget& w, engine::Vec2 screen) {
    const engine::Canvas* canvas = w.canvas();
    float k = canvas ? canvas->scale_factor(screen) : 1.0f;
    // Walks up from the widget itself. The canvas test comes after the multiplication, so a canvas
    // object that is also a widget still counts its own scale. With a canvas factor of 1.5, a
    // parent widget at 2 and the widget at 0.5, the result is 1.5. The absolute value keeps the
    // font size positive for a mirrored widget.
    for (const engine::Object* o = &w.object(); o; o = o->parent()) {
        if (o->get_component<engine::Widget>()) k *= std::abs(o->transform().local_scale().y);
        if (o->get_component<engine::Canvas>()) break;
    }
    return k;
}

}  // namespace

UiPass::UiPass(GlFlavour flavour) : batch_(flavour) {}

void UiPass::collect(engine::World& world) {
    // Cleared first, so a world without a UiSystem leaves no pointers from an earlier frame.
    widgets_.clear();
    if (auto* ui = world.system<engine::UiSystem>()) widgets_ = ui->widgets_in_draw_order(world);
}

void UiPass::draw(engine::World& world, bool cutouts) {
    const engine::Vec2 screen = world.screen_size();
    for (engine::Widget* w : widgets_) {
        const engine::Rect r = w->screen_rect(screen);
        if (auto* button = dynamic_cast<engine::Button*>(w)) {
            draw_button(*button, r);
        } else if (auto* slider = dynamic_cast<engine::Slider*>(w)) {
            draw_slider(*slider, r);
        } else if (auto* image = dynamic_cast<engine::Image*>(w)) {
            draw_image(*image, r);
        } else if (auto* text = dynamic_cast<engine::Text*>(w)) {
            text_.draw(batch_, text->text, r, text->font_size * pixels_per_unit(*text, screen), text->align,
                       text->color);
        }
        // Touch pads are invisible areas.
    }
    // Label font sizes go to the text renderer as pixels, without the canvas scaling that text
    // widgets get.
    if (const engine::ImmediateGui* gui = engine::immediate_gui(world))
        for (const engine::Label& label : gui->last_labels())
            text_.draw(batch_, label.text, label.rect, label.style.font_size, label.style.align, label.style.color);
    // Overlays are drawn here only when the active mediation is the house ads implementation.
    if (const auto* ads = dynamic_cast<const engine::HouseAds*>(&engine::ad_mediation()))
        draw_ad_overlays(batch_, text_, ads->visible_overlays(), screen, world.safe_area_insets());
    if (cutouts) paint_cutouts(batch_, screen, world.safe_area_insets());
    // Glyphs baked this frame go up before the batch samples them.
    if (font_.has_outlines()) font_.texture();
    batch_.flush(screen);
}

void UiPass::draw_image(const engine::Image& image, const engine::Rect& r) {
    const engine::Color color = image.color;
    // Leaving before the sprite lookup means an invisible image does not cause its picture to be
    // painted and uploaded.
    if (color.a <= 0.0f) return;
    using Style = engine::Image::Style;
    if (image.style == Style::scope) {
        draw_scope(r, color, sprites_.texture(image.sprite));
        return;
    }
    // The lookup may yield 0, for a name without a picture. Badge and square then fall through to
    // draw_filled() and become a plain rectangle, while glow never uses the texture.
    const GLuint texture = sprites_.texture(image.sprite);
    if (texture && image.style == Style::badge) {
        // Dims the locked button and shows the padlock in its own colours.
        batch_.rect(r, color);
        const float side = std::min(r.width, r.height) * 0.6f;
        // The padlock is a little more opaque than the dimming under it: a colour alpha of 0.5
        // gives 0.8, and from 0.7 upwards it is fully opaque.
        batch_.textured({r.center().x - side * 0.5f, r.center().y - side * 0.5f, side, side}, {0, 0}, {1, 1},
                        {1, 1, 1, std::min(1.0f, color.a + 0.3f)}, texture, UiFill::texture);
        return;
    }
    if (image.style == Style::glow) {
        // A soft frame round the image's rectangle, as thick on every side whatever its shape.
        for (int ring = 0; ring < 4; ++ring) {
            // frame() draws inwards, so stepping out by the thickness of 3 makes the rings touch
            // without overlapping. Ring 0 lies just inside the rectangle and the others reach 3, 6
            // and 9 pixels beyond it, with alpha factors 1, 0.76, 0.52 and 0.28.
            const float out = 3.0f * static_cast<float>(ring);
            const engine::Rect g{r.x - out, r.y - out, r.width + 2.0f * out, r.height + 2.0f * out};
            batch_.frame(g, 3.0f, {color.r, color.g, color.b, color.a * (1.0f - 0.24f * static_cast<float>(ring))});
        }
        return;
    }
    if (texture && image.style == Style::square) {
        // Keeps the picture undistorted: in a 200 by 80 rectangle it is 80 by 80, starting 60
        // pixels from the left edge.
        const float side = std::min(r.width, r.height);
        batch_.textured({r.center().x - side * 0.5f, r.center().y - side * 0.5f, side, side}, {0, 0}, {1, 1}, color,
                        texture, UiFill::texture);
        return;
    }
    draw_filled(image, r, color, texture);
}

void UiPass::draw_filled(const engine::Image& image, const engine::Rect& r, engine::Color color, GLuint texture) {
    const UiFill fill = texture ? UiFill::texture : UiFill::solid;
    // An image without a fill method is drawn whole, whatever its fill amount says.
    const float amount = image.fill_method == engine::Image::FillMethod::none ? 1.0f : image.fill_amount();
    if (amount <= 0.0f) return;
    switch (image.fill_method) {
        case engine::Image::FillMethod::none:
            batch_.textured(r, {0, 0}, {1, 1}, color, texture, fill);
            return;
        // The texture range shrinks with the rectangle, so the picture is uncovered rather than
        // squeezed. At 0.25 a 200 pixel wide image draws 50 pixels with u from 0 to 0.25.
        case engine::Image::FillMethod::horizontal:
            // Filled from the left edge.
            batch_.textured({r.x, r.y, r.width * amount, r.height}, {0, 0}, {amount, 1}, color, texture, fill);
            return;
        // At 0.25 an image 100 pixels high starts 75 pixels down and shows v from 0.75 to 1.
        case engine::Image::FillMethod::vertical:
            // Filled from the bottom edge.
            batch_.textured({r.x, r.y + r.height * (1.0f - amount), r.width, r.height * amount}, {0, 1.0f - amount},
                            {1, 1}, color, texture, fill);
            return;
        case engine::Image::FillMethod::radial360: {
            // Clockwise from the top, as a round timer empties.
            const engine::Vec2 c = r.center();
            const engine::Vec2 half(r.width * 0.5f, r.height * 0.5f);
            auto edge_point = [&](float angle) {
                const engine::Vec2 d(std::sin(angle), -std::cos(angle));
                const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
                const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
                return c + d * std::min(tx, ty);
            };
            const engine::Vec4 col = to_vec4(color);
            auto vertex = [&](engine::Vec2 p) {
                return UiVertex{p, {(p.x - r.x) / r.width, (p.y - r.y) / r.height}, col};
            };
            // A full turn has 64 slices and a part of it proportionally fewer, so a quarter has 16
            // and the slice angle stays about the same. At least one slice is kept for tiny
            // amounts.
            const int segments = std::max(1, static_cast<int>(std::ceil(64.0f * amount)));
            const float total = amount * 2.0f * engine::math::pi;
            std::vector<UiVertex> fan;
            for (int i = 0; i < segments; ++i) {
                const float a0 = total * static_cast<float>(i) / static_cast<float>(segments);
                const float a1 = total * static_cast<float>(i + 1) / static_cast<float>(segments);
                fan.insert(fan.end(), {vertex(c), vertex(edge_point(a0)), vertex(edge_point(a1))});
            }
            batch_.triangles(fan, texture, fill);
            return;
        }
    }
}

std::optional<engine::Rect> UiPass::scope_lens(engine::Vec2 screen) const {
    for (const engine::Widget* w : widgets_) {
        const auto* image = dynamic_cast<const engine::Image*>(w);
        if (!image || image->style != engine::Image::Style::scope) continue;
        // A scope that is still fading lets the world show through its black parts, so the view
        // cannot be narrowed to the lens yet.
        if (image->color.a < 0.999f) continue;
        const engine::Rect r = w->screen_rect(screen);
        // Half a pixel of slack absorbs rounding in the layout. A scope that leaves more of the
        // screen uncovered does not count.
        if (r.x > 0.5f || r.y > 0.5f || r.x + r.width < screen.x - 0.5f || r.y + r.height < screen.y - 0.5f) continue;
        // As draw_scope lays it out.
        const float side = std::min(r.width, r.height);
        // Must stay the same square as in draw_scope(), or the part of the world reported as
        // visible would not match the lens on screen. For 1280 by 720 it is 720 wide and starts at
        // x = 280.
        return engine::Rect{r.center().x - side * 0.5f, r.center().y - side * 0.5f, side, side};
    }
    return std::nullopt;
}

void UiPass::draw_scope(const engine::Rect& r, engine::Color tint, GLuint lens_picture) {
    // The lens stays round on any screen; the rest of the image is the scope's black tube.
    const float side = std::min(r.width, r.height);
    const engine::Rect lens{r.center().x - side * 0.5f, r.center().y - side * 0.5f, side, side};
    const engine::Color black{0.0f, 0.0f, 0.0f, tint.a};
    // The side bands take the full height and the other two only the lens's width, so a
    // translucent tube is not blended twice anywhere. On a wide screen the top and bottom bands
    // have no height, and the batch skips them.
    batch_.rect({r.x, r.y, lens.x - r.x, r.height}, black);
    batch_.rect({lens.x + side, r.y, r.x + r.width - lens.x - side, r.height}, black);
    batch_.rect({lens.x, r.y, side, lens.y - r.y}, black);
    batch_.rect({lens.x, lens.y + side, side, r.y + r.height - lens.y - side}, black);
    batch_.textured(lens, {0, 0}, {1, 1}, tint, lens_picture, lens_picture ? UiFill::texture : UiFill::solid);
}

void UiPass::draw_button(const engine::Button& button, const engine::Rect& r) {
    const engine::Color tint = button.color;
    const float shade = button.pressed() ? 0.42f : 0.2f;
    // A disabled button fades as a whole: with an opaque tint its face has alpha 0.351 and its
    // border 0.405.
    const float alpha = tint.a * (button.interactable ? 1.0f : 0.45f);
    batch_.rect(r, {tint.r * shade, tint.g * shade + 0.02f, tint.b * shade + 0.04f, 0.78f * alpha});
    // Four percent of the shorter side, so 4 pixels on a 200 by 100 button, but never thinner than
    // 1.5.
    const float border = std::max(1.5f, std::min(r.width, r.height) * 0.04f);
    batch_.frame(r, border, {tint.r * 0.9f, tint.g * 0.92f, tint.b * 0.95f, 0.9f * alpha});
}

void UiPass::draw_slider(const engine::Slider& slider, const engine::Rect& r) {
    const engine::Color tint = slider.color;
    const float t = slider.normalized_value();
    const float knob = r.height * 0.9f;
    const float track_h = r.height * 0.3f;
    // The track is inset by half a knob at both ends, which keeps the knob inside the rectangle at
    // values 0 and 1. For 200 by 40 the knob is 36 and the usable length 164, so at one half its
    // centre is at 18 + 82 = 100.
    const float left = r.x + knob * 0.5f;
    // A slider narrower than its knob gets a track of no length, which the batch skips, and a knob
    // that stays put.
    const float usable = std::max(0.0f, r.width - knob);
    const float track_y = r.y + (r.height - track_h) * 0.5f;
    batch_.rect({left, track_y, usable, track_h}, {0.0f, 0.0f, 0.0f, 0.55f * tint.a});
    batch_.rect({left, track_y, usable * t, track_h}, {tint.r * 0.85f, tint.g * 0.8f, tint.b * 0.45f, 0.9f * tint.a});
    const engine::Rect handle{left + usable * t - knob * 0.5f, r.y + (r.height - knob) * 0.5f, knob, knob};
    batch_.rect(handle, {tint.r * 0.92f, tint.g * 0.92f, tint.b * 0.92f, tint.a});
    batch_.frame(handle, 2.0f, {0.1f, 0.1f, 0.1f, 0.8f * tint.a});
}

}  // namespace render
