/*
 * Computes smooth pseudo-random values from a seed and a position, without tables or stored state,
 * so the same input gives the same result in any order of calls. Each lookup finds the cell around
 * the point, hashes its corners and blends them with a fade curve; the fractal sums layer the
 * gradient noise at rising frequencies.
 */
#include "content/noise.h"

#include <cmath>

#include "content/rng.h"

namespace content {

namespace {

// Runs from 0 to 1 with zero first and second derivatives at both ends, so no crease shows where
// cells meet. 0.25 gives about 0.104, 0.5 gives 0.5.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Keeps the top 24 bits, which a float holds exactly: 0 maps to -1, 0x80000000 to 0, and the
// largest hash stays just below 1.
float to_signed_unit(std::uint32_t h) { return static_cast<float>(h >> 8) * (2.0f / 16777216.0f) - 1.0f; }

// Eight gradient directions are plenty for terrain and avoid a table lookup.
float gradient_dot(std::uint32_t h, float x, float y) {
    switch (h & 7u) {
        case 0: return x + y;
        case 1: return x - y;
        case 2: return -x + y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

std::uint32_t Noise2::lattice(int x, int y) const {
    // Through 32 bits first, so that a negative coordinate is not sign-extended: y = -1 would
    // otherwise set the upper half and wipe out x.
    const auto ux = static_cast<std::uint64_t>(static_cast<std::uint32_t>(x));
    const auto uy = static_cast<std::uint64_t>(static_cast<std::uint32_t>(y));
    return static_cast<std::uint32_t>(mix64((ux << 32 | uy) ^ (static_cast<std::uint64_t>(seed_) * 0x9e3779b97f4a7c15ull)) >> 32);
}

float Noise2::value(float x, float y) const {
    // Floor, not a plain cast, which rounds towards zero: -0.3 belongs to cell -1 at 0.7.
    // Coordinates must fit an int.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = fade(x - fx);
    const float ty = fade(y - fy);
    const float a = to_signed_unit(lattice(ix, iy));
    const float b = to_signed_unit(lattice(ix + 1, iy));
    const float c = to_signed_unit(lattice(ix, iy + 1));
    const float d = to_signed_unit(lattice(ix + 1, iy + 1));
    return lerp(lerp(a, b, tx), lerp(c, d, tx), ty);
}

float Noise2::perlin(float x, float y) const {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float dx = x - fx;
    const float dy = y - fy;
    // Each corner's gradient is dotted with the offset from that corner. On a lattice point that
    // offset is zero and the other corners have no weight, so the result is 0.
    const float a = gradient_dot(lattice(ix, iy), dx, dy);
    const float b = gradient_dot(lattice(ix + 1, iy), dx - 1.0f, dy);
    const float c = gradient_dot(lattice(ix, iy + 1), dx, dy - 1.0f);
    const float d = gradient_dot(lattice(ix + 1, iy + 1), dx - 1.0f, dy - 1.0f);
    // The diagonal gradients reach sqrt(2) at most; scale back to about [-1, 1].
    return 0.7071f * lerp(lerp(a, b, fade(dx)), lerp(c, d, fade(dx)), fade(dy));
}

float Noise2::fbm(float x, float y, int octaves, float lacunarity, float gain) const {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is shifted so that the lattice points of the octaves do not line up.
        sum += amplitude * perlin(x + 17.3f * static_cast<float>(i), y - 31.7f * static_cast<float>(i));
        total += amplitude;
        x *= lacunarity;
        y *= lacunarity;
        amplitude *= gain;
    }
    // Dividing by the summed amplitudes keeps the range independent of the octave count: three at
    // gain 0.5 divide by 1.75. No octaves give 0.
    return total > 0.0f ? sum / total : 0.0f;
}

float Noise2::ridged(float x, float y, int octaves) const {
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Highest where the noise is zero; squaring narrows the crest, so noise of 0.5 adds only
        // 0.25 of the amplitude.
        const float r = 1.0f - std::fabs(perlin(x + 5.1f * static_cast<float>(i), y + 9.7f * static_cast<float>(i)));
        sum += amplitude * r * r;
        total += amplitude;
        x *= 2.0f;
        y *= 2.0f;
        amplitude *= 0.5f;
    }
    return total > 0.0f ? sum / total : 0.0f;
}

float value_noise_1d(std::uint32_t seed, float x) {
    const float fx = std::floor(x);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto at = [seed](std::int64_t i) {
        return to_signed_unit(static_cast<std::uint32_t>(mix64(static_cast<std::uint64_t>(i) ^ (static_cast<std::uint64_t>(seed) << 32)) >> 32));
    };
    // Adjacent cells share an end value, at(3) closing cell 2 and opening cell 3, so the curve has
    // no jumps.
    return lerp(at(ix), at(ix + 1), fade(x - fx));
}

}  // namespace content
