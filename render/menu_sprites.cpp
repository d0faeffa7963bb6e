/*
 * Paints the menu's icons from formulas, so no picture files are needed. paint_menu_sprite finds
 * the name in a table and hands the size and pixel function found there to the shared paint
 * routine. A pixel function takes a point with u to the right and v upwards, both about -1 to 1,
 * and the width over which edges are softened. Most shapes are built as an edge distance that is
 * positive inside, which inside() turns into coverage; the minimum of two distances intersects
 * shapes and the maximum joins them.
 */
#include "render/menu_sprites.h"

#include <array>
#include <cmath>

namespace render {

namespace {

using sprite_paint::band;
using sprite_paint::byte;
using sprite_paint::paint;
using sprite_paint::Rgba;

constexpr float pi = 3.14159265f;

// Coverage of the inside of a shape whose edge is where `d` crosses 0 (d > 0 inside).
float inside(float d, float pixel) { return std::clamp(d / pixel + 0.5f, 0.0f, 1.0f); }

// Coverage goes into alpha alone, so the edges keep the full colour and do not darken when
// blended.
Rgba white(float coverage) { return {255, 255, 255, byte(coverage)}; }

// Signed distance to a segment's band of half width w (positive inside).
float segment(float u, float v, float ax, float ay, float bx, float by, float w) {
    const float px = u - ax, py = v - ay, dx = bx - ax, dy = by - ay;
    // Clamping to the segment rounds its ends with radius w. The two end points must differ, or
    // this divides by zero. For a bar from (-0.2, 0.02) to (0.95, 0.02) with w 0.05, the point (0,
    // 0.05) lies 0.03 off the line and yields 0.02, inside.
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    const float ex = px - dx * t, ey = py - dy * t;
    return w - std::sqrt(ex * ex + ey * ey);
}

// Five points, the first straight up; the inner corners at 40% of the outer radius.
float star_edge(float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    float a = std::atan2(u, v);  // 0 straight up, clockwise
    const float sector = 2.0f * pi / 5.0f;
    // Folds the five points into one sector of 72 degrees; taking the absolute angle mirrors left
    // and right. At 90 degrees the rest is 18, so t is 0.5 and the edge lies at about 0.68.
    a = std::fmod(std::abs(a), sector);
    const float t = std::abs(a / (sector * 0.5f) - 1.0f);  // 1 at a point, 0 between two
    const float outer = 0.95f, inner = 0.42f;
    // The edge between a point and an inner corner, as a straight line in polar form.
    const float edge = inner + (outer - inner) * t * t * (3.0f - 2.0f * t) * 0.98f;
    // Measured along the ray from the centre, so it is not the shortest distance to the edge.
    return edge - r;
}

Rgba coin_pixel(float u, float v, float pixel) {
    const float r = std::sqrt(u * u + v * v);
    const float disc = inside(0.94f - r, pixel);
    const float rim = band(r - 0.82f, 0.045f, pixel);
    const float light = 0.82f + 0.18f * v;
    // An upright stroke and a ring left open on the right form the coin's mark. Taking the larger
    // of rim and mark below keeps an overlap from being darkened twice.
    const float mark = std::max(band(u, 0.07f, pixel) * (std::abs(v) < 0.45f ? 1.0f : 0.0f),
                                band(r - 0.5f, 0.05f, pixel) * (u < 0.2f ? 1.0f : 0.0f));
    const float shade = 1.0f - 0.28f * std::max(rim, mark);
    return {byte(0.99f * light * shade), byte(0.77f * light * shade), byte(0.22f * light * shade), byte(disc)};
}

Rgba star_full_pixel(float u, float v, float pixel) {
    const float d = star_edge(u, v);
    const float light = 0.85f + 0.15f * v;
    const float edge = band(d - 0.03f, 0.03f, pixel);
    const float shade = 1.0f - 0.3f * edge;
    return {byte(1.0f * light * shade), byte(0.8f * light * shade), byte(0.2f * light * shade), byte(inside(d, pixel))};
}

Rgba star_empty_pixel(float u, float v, float pixel) {
    const float d = star_edge(u, v);
    const float fill = inside(d, pixel);
    // The outline is what lies inside the star but less than 0.08 deep. In the middle it is 0,
    // which leaves grey 0.35 at alpha 0.55; on the outline grey rises to 0.85 and alpha to 1.
    const float outline = inside(d, pixel) * (1.0f - inside(d - 0.08f, pixel));
    const float grey = 0.35f + 0.5f * outline;
    return {byte(grey), byte(grey), byte(grey * 1.05f), byte(std::max(fill * 0.55f, outline))};
}

Rgba play_pixel(float u, float v, float pixel) {
    // A triangle pointing right, its centre of area at the picture's centre.
    const float left = -0.55f, right = 0.75f, half = 0.75f;
    const float slope = half / (right - left);
    // Intersects the left side with the two slanted ones: at u = -0.55 the slanted sides allow v
    // up to 0.75, at u = 0.75 they meet in the tip.
    const float d = std::min({u - left, (right - u) * slope - std::abs(v) * 1.0f, 1.0f});
    return white(inside(d * 0.8f, pixel));
}

Rgba rifle_pixel(float u, float v, float pixel) {
    // Starts well outside; each part then raises the distance where it covers the point, so
    // overlapping parts merge without seams.
    float d = -1.0f;
    d = std::max(d, segment(u, v, -0.2f, 0.02f, 0.95f, 0.02f, 0.05f));   // barrel
    d = std::max(d, segment(u, v, -0.75f, -0.05f, -0.15f, 0.0f, 0.12f));  // receiver and stock
    d = std::max(d, segment(u, v, -0.95f, -0.18f, -0.7f, -0.05f, 0.1f));  // butt
    d = std::max(d, segment(u, v, -0.45f, 0.25f, 0.1f, 0.25f, 0.08f));    // scope
    d = std::max(d, segment(u, v, -0.3f, -0.05f, -0.38f, -0.38f, 0.06f));  // grip
    d = std::max(d, segment(u, v, -0.05f, -0.05f, -0.02f, -0.32f, 0.07f)); // magazine
    return white(inside(d, pixel));
}

Rgba gear_pixel(float u, float v, float pixel) {
    const float r = std::sqrt(u * u + v * v);
    const float a = std::atan2(v, u);
    // The cosine of 8a makes eight teeth; tripling and clamping it flattens tops and gaps and
    // steepens the flanks. The outer radius runs from 0.68 to 0.9.
    const float tooth = std::clamp(std::cos(8.0f * a) * 3.0f, -1.0f, 1.0f) * 0.5f + 0.5f;
    const float outer = 0.68f + 0.22f * tooth;
    // The second term cuts the hole of radius 0.3.
    const float d = std::min(outer - r, r - 0.3f);
    return white(inside(d, pixel));
}

Rgba more_pixel(float u, float v, float pixel) {
    // Four rounded squares.
    const float cx = u > 0.0f ? 0.45f : -0.45f, cy = v > 0.0f ? 0.45f : -0.45f;
    // The signs of u and v pick the nearest square. A half side of 0.25 plus 0.12 of rounding
    // makes it reach from 0.08 to 0.82, so 0.16 stays free between neighbours.
    const float qx = std::abs(u - cx) - 0.25f, qy = std::abs(v - cy) - 0.25f;
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f)) +
                          std::min(std::max(qx, qy), 0.0f);
    return white(inside(0.12f - outside, pixel));
}

Rgba power_pixel(float u, float v, float pixel) {
    const float r = std::sqrt(u * u + v * v);
    // The ring is left out at the top, where v is at least 0.25 and u within 0.42 of the middle,
    // to make room for the bar.
    const float ring = band(r - 0.62f, 0.11f, pixel) * (v < 0.25f || std::abs(u) > 0.42f ? 1.0f : 0.0f);
    const float bar = inside(segment(u, v, 0.0f, 0.0f, 0.0f, 0.88f, 0.11f), pixel);
    return white(std::max(ring, bar));
}

Rgba chevron(float u, float v, float pixel, float direction) {
    // Multiplying by -1 mirrors the picture, so one shape with its tip at x = 0.3 serves both
    // arrows.
    const float x = u * direction;
    const float d = std::max(segment(x, v, -0.3f, 0.65f, 0.3f, 0.0f, 0.13f), segment(x, v, 0.3f, 0.0f, -0.3f, -0.65f, 0.13f));
    return white(inside(d, pixel));
}

Rgba logo_pixel(float u, float v, float pixel) {
    const float r = std::sqrt(u * u + v * v);
    const float ring = band(r - 0.82f, 0.05f, pixel);
    const float inner = band(r - 0.45f, 0.015f, pixel);
    const bool off_centre_x = std::abs(u) > 0.18f, off_centre_y = std::abs(v) > 0.18f;
    // The hairs leave out 0.18 on each side of the centre, which keeps the dot clear of them.
    const float hairs = std::max(off_centre_x && std::abs(u) < 0.98f ? band(v, 0.022f, pixel) : 0.0f,
                                 off_centre_y && std::abs(v) < 0.98f ? band(u, 0.022f, pixel) : 0.0f);
    const float dot = inside(0.05f - r, pixel);
    return {byte(1.0f), byte(0.72f), byte(0.25f), byte(std::max({ring, inner * 0.8f, hairs, dot}))};
}

Rgba shade_pixel(float u, float /*v*/, float /*pixel*/) {
    // Dark on the left, clear on the right.
    const float t = std::clamp((u + 1.0f) * 0.5f, 0.0f, 1.0f);
    // Squaring holds the left side opaque for longer: alpha is 1 at the left edge, 0.75 in the
    // middle and 0 at the right. The colour itself is white, so any darkness comes from the tint
    // it is drawn with.
    return white(1.0f - t * t);
}

struct Painter {
    std::string_view name;
    int size;
    Rgba (*pixel)(float, float, float);
};

Rgba left_pixel(float u, float v, float pixel) { return chevron(u, v, pixel, -1.0f); }
Rgba right_pixel(float u, float v, float pixel) { return chevron(u, v, pixel, 1.0f); }

// The count must match the rows: one too many does not compile, one too few leaves an entry with
// an empty name and a null function.
constexpr std::array<Painter, 13> painters{{
    {"coin", 64, coin_pixel},
    {"star_full", 128, star_full_pixel},
    {"star_empty", 128, star_empty_pixel},
    {"icon_play", 64, play_pixel},
    {"icon_rifle", 64, rifle_pixel},
    {"icon_settings", 64, gear_pixel},
    {"icon_star", 64, star_full_pixel},
    {"icon_more", 64, more_pixel},
    {"icon_exit", 64, power_pixel},
    {"icon_left", 64, left_pixel},
    {"icon_right", 64, right_pixel},
    {"logo", 256, logo_pixel},
    {"menu_shade", 64, shade_pixel},
}};

}  // namespace

std::vector<Rgba> paint_menu_sprite(std::string_view name, int& size) {
    for (const Painter& p : painters)
        if (p.name == name) {
            size = p.size;
            return paint(p.size, p.pixel);
        }
    // An unknown name yields no pixels and size 0, which the caller has to check for.
    size = 0;
    return {};
}

}  // namespace render
