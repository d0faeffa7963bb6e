/*
 * Draws each showing ad into the frame's UI batch, in pixels with y growing downwards. A banner
 * gets its rectangle from `banner_rect`, which scales its size to the screen and keeps to the
 * insets; a full-screen ad takes fixed fractions of the whole screen instead. Both end in `card`,
 * whose colour comes from the creative's name. Nothing is kept between frames.
 */
#include "render/ad_overlays.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace render {

namespace {

// A steady colour per creative, so each of the studio's games has its own look.
engine::Color creative_color(const std::string& creative) {
    const std::size_t h = std::hash<std::string>{}(creative);
    // Maps one byte of the hash to 0.25...0.75, so that white text stands out on any creative: 0
    // gives 0.25, 51 gives 0.35, 255 gives 0.75.
    auto channel = [&](int shift) { return 0.25f + 0.5f * static_cast<float>((h >> shift) & 0xFF) / 255.0f; };
    return {channel(0), channel(8), channel(16), 1.0f};
}

void card(UiBatch& batch, TextRenderer& text, const engine::Rect& r, const std::string& creative, float text_size) {
    batch.rect(r, creative_color(creative));
    // The border grows with the text but stays at least 2 pixels: text of 28 gives 2.24, text of
    // 20 gives 2.
    batch.frame(r, std::max(2.0f, text_size * 0.08f), {1.0f, 1.0f, 1.0f, 0.9f});
    text.draw(batch, creative, r, text_size, engine::TextAlign::middle_center, {1.0f, 1.0f, 1.0f, 1.0f});
    const float tag = text_size * 0.5f;
    text.draw(batch, "AD", {r.x + tag * 0.4f, r.y + tag * 0.2f, tag * 3.0f, tag * 1.3f}, tag,
              engine::TextAlign::upper_left, {1.0f, 1.0f, 0.7f, 1.0f});
}

}  // namespace

engine::Rect banner_rect(engine::AdSize size, engine::AdPosition position, engine::Vec2 screen,
                         const engine::World::SafeAreaInsets& safe) {
    // The tighter axis decides: 1280 x 720 gives 2, so a 320 x 50 banner takes 640 x 100 pixels;
    // 1024 x 768 gives 1.6, from its width. Screens below 640 x 360 stay at 1.
    const float dp = std::max(1.0f, std::min(screen.y / 360.0f, screen.x / 640.0f));
    const float w = static_cast<float>(size.width) * dp;
    const float h = static_cast<float>(size.height) * dp;
    // `right` and `bottom` are where the banner's own left and top edges go, so averaging centres
    // it between the insets: width 1280, left inset 80 and w 640 give 80, 640 and a middle of 360.
    const float left = safe.left, right = screen.x - safe.right - w;
    const float top = safe.top, bottom = screen.y - safe.bottom - h;
    const float middle = (left + right) * 0.5f;
    switch (position) {
        case engine::AdPosition::top_left: return {left, top, w, h};
        case engine::AdPosition::top_center: return {middle, top, w, h};
        case engine::AdPosition::top_right: return {right, top, w, h};
        case engine::AdPosition::center: return {middle, (top + bottom) * 0.5f, w, h};
        case engine::AdPosition::bottom_left: return {left, bottom, w, h};
        case engine::AdPosition::bottom_center: return {middle, bottom, w, h};
        case engine::AdPosition::bottom_right: return {right, bottom, w, h};
    }
    return {middle, top, w, h};
}

void draw_ad_overlays(UiBatch& batch, TextRenderer& text, const std::vector<engine::AdOverlay>& overlays,
                      engine::Vec2 screen, const engine::World::SafeAreaInsets& safe) {
    for (const engine::AdOverlay& ad : overlays) {
        if (!ad.full_screen()) {
            const engine::Rect r = banner_rect(ad.size, ad.position, screen, safe);
            card(batch, text, r, ad.creative, std::min(r.height * 0.4f, 28.0f));
            continue;
        }
        batch.rect({0.0f, 0.0f, screen.x, screen.y}, {0.0f, 0.0f, 0.0f, 0.85f});
        const engine::Rect r{screen.x * 0.15f, screen.y * 0.15f, screen.x * 0.7f, screen.y * 0.7f};
        card(batch, text, r, ad.creative, screen.y * 0.07f);
        // Rounded up, so 4.2 seconds read as 5 and the last fraction of a second still as 1.
        const std::string countdown =
            "Closes in " + std::to_string(static_cast<int>(std::ceil(ad.seconds_left))) + "  -  click to close";
        text.draw(batch, countdown, {r.x, r.y + r.height - screen.y * 0.08f, r.width, screen.y * 0.06f},
                  screen.y * 0.035f, engine::TextAlign::middle_center, {1.0f, 1.0f, 1.0f, 0.9f});
    }
}

}  // namespace render
