#pragma once
// What the renderer's painted sprites are drawn with: RGBA pictures filled
// pixel by pixel from a function of the pixel centre, and the anti-aliased
// shapes the painters share.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace render::sprite_paint {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Fills a size x size picture from a function of the pixel centre in -1...1
// (y up) that is the same mirrored left to right and top to bottom: one
// quarter is worked out, the rest copied.
template <class Pixel>
std::vector<Rgba> paint_mirrored(int size, Pixel at) {
    std::vector<Rgba> px(static_cast<std::size_t>(size * size));
    const float pixel = 2.0f / static_cast<float>(size);
    const int half = (size + 1) / 2;
    auto put = [&](int x, int y, Rgba c) { px[static_cast<std::size_t>(y * size + x)] = c; };
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) * pixel - 1.0f;
            const float v = 1.0f - (static_cast<float>(y) + 0.5f) * pixel;
            const Rgba c = at(u, v, pixel);
            put(x, y, c);
            put(size - 1 - x, y, c);
            put(x, size - 1 - y, c);
            put(size - 1 - x, size - 1 - y, c);
        }
    return px;
}

template <class Pixel>
std::vector<Rgba> paint(int size, Pixel at) {
    std::vector<Rgba> px(static_cast<std::size_t>(size * size));
    const float pixel = 2.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) * pixel - 1.0f;
            const float v = 1.0f - (static_cast<float>(y) + 0.5f) * pixel;
            px[static_cast<std::size_t>(y * size + x)] = at(u, v, pixel);
        }
    return px;
}

inline std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Coverage of a band |d| <= half_width, anti-aliased over one pixel.
inline float band(float d, float half_width, float pixel) {
    return std::clamp((half_width - std::abs(d)) / pixel + 0.5f, 0.0f, 1.0f);
}

}  // namespace render::sprite_paint
