#include "render/screen_cutouts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {

namespace {

constexpr int arc_segments = 12;
const engine::Vec4 black{0.0f, 0.0f, 0.0f, 1.0f};
const engine::Color black_color{0.0f, 0.0f, 0.0f, 1.0f};

engine::Vec2 on_circle(engine::Vec2 centre, float r, float angle) {
    return centre + r * engine::Vec2(std::cos(angle), std::sin(angle));
}

// The quarter of the square of side r at `corner` that lies outside the
// circle of radius r round the square's far corner `centre`, as a fan from
// the corner: the black of a round screen corner.
void outside_quarter(std::vector<UiVertex>& out, engine::Vec2 corner, engine::Vec2 centre, float r) {
    const engine::Vec2 d = corner - centre;
    const float pi = engine::math::pi;
    // From the side along x to the side along y, the short way round.
    const float from = d.x > 0.0f ? 0.0f : pi;
    float to = d.y > 0.0f ? 0.5f * pi : -0.5f * pi;
    if (to - from < -pi) to += 2.0f * pi;
    for (int i = 0; i < arc_segments; ++i) {
        const float a0 = from + (to - from) * static_cast<float>(i) / arc_segments;
        const float a1 = from + (to - from) * static_cast<float>(i + 1) / arc_segments;
        out.push_back({corner, {0, 0}, black});
        out.push_back({on_circle(centre, r, a0), {0, 0}, black});
        out.push_back({on_circle(centre, r, a1), {0, 0}, black});
    }
}

// A quarter disc of radius r round `centre`, from angle `from` a quarter turn on.
void quarter_disc(std::vector<UiVertex>& out, engine::Vec2 centre, float r, float from) {
    const float step = 0.5f * engine::math::pi / arc_segments;
    for (int i = 0; i < arc_segments; ++i) {
        out.push_back({centre, {0, 0}, black});
        out.push_back({on_circle(centre, r, from + step * static_cast<float>(i)), {0, 0}, black});
        out.push_back({on_circle(centre, r, from + step * static_cast<float>(i + 1)), {0, 0}, black});
    }
}

// A rectangle with every corner rounded by `round`.
void rounded_rect(UiBatch& batch, std::vector<UiVertex>& fans, const engine::Rect& r, float round) {
    const float k = std::min({round, r.width * 0.5f, r.height * 0.5f});
    batch.rect({r.x + k, r.y, r.width - 2.0f * k, r.height}, black_color);
    batch.rect({r.x, r.y + k, k, r.height - 2.0f * k}, black_color);
    batch.rect({r.x + r.width - k, r.y + k, k, r.height - 2.0f * k}, black_color);
    const float pi = engine::math::pi;
    quarter_disc(fans, {r.x + r.width - k, r.y + r.height - k}, k, 0.0f);
    quarter_disc(fans, {r.x + k, r.y + r.height - k}, k, 0.5f * pi);
    quarter_disc(fans, {r.x + k, r.y + k}, k, pi);
    quarter_disc(fans, {r.x + r.width - k, r.y + k}, k, 1.5f * pi);
}

}  // namespace

void paint_cutouts(UiBatch& batch, engine::Vec2 screen, const engine::World::SafeAreaInsets& insets) {
    std::vector<UiVertex> fans;
    // Each corner as round as the deeper of its two insets allows: what it
    // hides lies inside them.
    auto corner = [&](engine::Vec2 at, engine::Vec2 inward, float inset_x, float inset_y) {
        const float r = 0.75f * std::max(inset_x, inset_y);
        if (r > 0.0f) outside_quarter(fans, at, at + inward * r, r);
    };
    corner({0, 0}, {1, 1}, insets.left, insets.top);
    corner({screen.x, 0}, {-1, 1}, insets.right, insets.top);
    corner({0, screen.y}, {1, -1}, insets.left, insets.bottom);
    corner({screen.x, screen.y}, {-1, -1}, insets.right, insets.bottom);
    // Each notch reaches past its edge, so only its inner corners show round.
    auto notch = [&](engine::Rect at, float depth) { rounded_rect(batch, fans, at, depth * 0.5f); };
    const float side = screen.y * 0.36f, across = screen.x * 0.3f;
    if (insets.left > 0.0f) notch({-insets.left, (screen.y - side) * 0.5f, 2.0f * insets.left, side}, insets.left);
    if (insets.right > 0.0f)
        notch({screen.x - insets.right, (screen.y - side) * 0.5f, 2.0f * insets.right, side}, insets.right);
    if (insets.top > 0.0f) notch({(screen.x - across) * 0.5f, -insets.top, across, 2.0f * insets.top}, insets.top);
    if (insets.bottom > 0.0f)
        notch({(screen.x - across) * 0.5f, screen.y - insets.bottom, across, 2.0f * insets.bottom}, insets.bottom);
    batch.triangles(fans, 0, UiFill::solid);
}

}  // namespace render
