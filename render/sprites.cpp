#include "render/sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/menu_sprites.h"
#include "render/sprite_paint.h"

namespace render {

namespace {

using namespace sprite_paint;

// Black outside the lens, a darkening towards its rim, and the reticle: thin
// cross hairs, heavy posts from the rim and mil dots along the horizontal.
Rgba scope_pixel(float u, float v, float pixel) {
    const float r = std::sqrt(u * u + v * v);
    const float lens = 0.96f;
    const float outside = std::clamp((r - lens) / pixel + 0.5f, 0.0f, 1.0f);
    const float rim = std::clamp((r - 0.78f) / (lens - 0.78f), 0.0f, 1.0f);
    float dark = std::max(outside, rim * rim * 0.85f);
    const float thin = std::max(band(u, 0.004f, pixel), band(v, 0.004f, pixel));
    const bool on_posts_x = std::abs(u) > 0.42f, on_posts_y = std::abs(v) > 0.42f;
    const float posts =
        std::max(on_posts_x ? band(v, 0.022f, pixel) : 0.0f, on_posts_y ? band(u, 0.022f, pixel) : 0.0f);
    float dots = 0.0f;
    // Only pixels near an axis can touch a dot.
    const float reach = 0.012f + pixel;
    if (std::abs(v) < reach || std::abs(u) < reach)
        for (int k = -3; k <= 3; ++k) {
            if (k == 0) continue;
            const float cx = 0.1f * static_cast<float>(k);
            dots = std::max(dots, band(std::sqrt((u - cx) * (u - cx) + v * v), 0.012f, pixel));
            dots = std::max(dots, band(std::sqrt(u * u + (v - cx) * (v - cx)), 0.012f, pixel));
        }
    dark = std::max({dark, thin * 0.95f, posts, dots});
    return {0, 0, 0, byte(dark)};
}

// Four ticks around an open centre and a dot, light with a dark edge so it reads on sky and grass.
Rgba crosshair_pixel(float u, float v, float pixel) {
    auto ticks = [&](float half_width) {
        const float along_x = std::abs(u) > 0.22f && std::abs(u) < 0.9f ? band(v, half_width, pixel) : 0.0f;
        const float along_y = std::abs(v) > 0.22f && std::abs(v) < 0.9f ? band(u, half_width, pixel) : 0.0f;
        const float dot = band(std::sqrt(u * u + v * v), half_width * 1.4f, pixel);
        return std::max({along_x, along_y, dot});
    };
    const float core = ticks(0.035f);
    const float edge = ticks(0.075f);
    const float light = core;
    return {byte(light), byte(light), byte(light * 0.9f), byte(std::max(core, edge * 0.7f))};
}

// Four diagonal ticks round an open centre, white with a dark edge: the hit
// marker that flashes over the cross hairs when a shot lands.
Rgba hit_marker_pixel(float u, float v, float pixel) {
    const float r = std::sqrt(u * u + v * v);
    auto ticks = [&](float half_width) {
        if (r < 0.35f || r > 0.95f) return 0.0f;
        return band((std::abs(u) - std::abs(v)) * 0.70710678f, half_width, pixel);
    };
    const float core = ticks(0.05f);
    const float edge = ticks(0.1f);
    return {byte(core), byte(core), byte(core), byte(std::max(core, edge * 0.75f))};
}

// A padlock: shackle arc over a body with a keyhole.
Rgba lock_pixel(float u, float v, float pixel) {
    const bool body = std::abs(u) < 0.5f && v > -0.7f && v < 0.1f;
    const float ring =
        band(std::sqrt(u * u + (v - 0.1f) * (v - 0.1f)) - 0.32f, 0.08f, pixel) * (v > 0.1f ? 1.0f : 0.0f);
    const float legs =
        (v > 0.0f && v <= 0.1f) ? std::max(band(u - 0.32f, 0.08f, pixel), band(u + 0.32f, 0.08f, pixel)) : 0.0f;
    const bool hole =
        std::sqrt(u * u + (v + 0.25f) * (v + 0.25f)) < 0.09f || (std::abs(u) < 0.035f && v < -0.25f && v > -0.5f);
    const float a = std::max({body && !hole ? 1.0f : 0.0f, ring, legs});
    return {byte(0.92f), byte(0.86f), byte(0.55f), byte(a)};
}

// Each level a box filter of the one above, as glGenerateMipmap would make
// them (which on a software GL first compiles a blit of its own).
GLuint upload(int size, std::vector<Rgba> pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0;; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (size == 1) break;
        const int next = size / 2;
        std::vector<Rgba> smaller(static_cast<std::size_t>(next * next));
        auto at = [&](int x, int y) -> const Rgba& { return pixels[static_cast<std::size_t>(y * size + x)]; };
        for (int y = 0; y < next; ++y)
            for (int x = 0; x < next; ++x) {
                const Rgba& a = at(2 * x, 2 * y);
                const Rgba& b = at(2 * x + 1, 2 * y);
                const Rgba& c = at(2 * x, 2 * y + 1);
                const Rgba& d = at(2 * x + 1, 2 * y + 1);
                auto mean = [](int p, int q, int r, int s) { return static_cast<std::uint8_t>((p + q + r + s + 2) / 4); };
                smaller[static_cast<std::size_t>(y * next + x)] = {mean(a.r, b.r, c.r, d.r), mean(a.g, b.g, c.g, d.g),
                                                                   mean(a.b, b.b, c.b, d.b), mean(a.a, b.a, c.a, d.a)};
            }
        pixels = std::move(smaller);
        size = next;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

constexpr std::string_view sprite_names[] = {"scope", "crosshair", "lock", "hitmarker"};

}  // namespace

Sprites::Sprites() = default;

Sprites::~Sprites() {
    for (GLuint& t : textures_)
        if (t) delete_textures(1, &t);
    for (auto& [name, t] : menu_textures_)
        if (t) delete_textures(1, &t);
}

GLuint Sprites::texture(std::string_view name) {
    for (std::size_t i = 0; i < textures_.size(); ++i) {
        if (name != sprite_names[i]) continue;
        GLuint& t = textures_[i];
        if (!t) {
            switch (i) {
                case 0: t = upload(512, paint_mirrored(512, scope_pixel)); break;
                case 1: t = upload(64, paint(64, crosshair_pixel)); break;
                case 2: t = upload(64, paint(64, lock_pixel)); break;
                default: t = upload(64, paint_mirrored(64, hit_marker_pixel)); break;
            }
        }
        return t;
    }
    if (auto known = menu_textures_.find(name); known != menu_textures_.end()) return known->second;
    int size = 0;
    std::vector<Rgba> pixels = paint_menu_sprite(name, size);
    // A name without a picture is remembered too, so it is looked for once.
    const GLuint t = pixels.empty() ? 0 : upload(size, std::move(pixels));
    menu_textures_.emplace(std::string(name), t);
    return t;
}

}  // namespace render
