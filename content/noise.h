#pragma once
// Seeded two-dimensional lattice noise for the terrain, the rocks and the
// colour patterns: value noise, gradient (Perlin) noise and their fractal sums.

#include <cstdint>

namespace content {

class Noise2 {
public:
    explicit Noise2(std::uint32_t seed) : seed_(seed) {}

    // Smoothly interpolated random lattice values, in [-1, 1].
    float value(float x, float y) const;
    // Gradient noise, roughly in [-1, 1], zero at every lattice point.
    float perlin(float x, float y) const;
    // Octaves of gradient noise, each `lacunarity` times finer and `gain`
    // times weaker, divided by the sum of the amplitudes: about [-1, 1].
    float fbm(float x, float y, int octaves, float lacunarity = 2.0f, float gain = 0.5f) const;
    // Sharp crests where the gradient noise crosses zero, in [0, 1]: ridges.
    float ridged(float x, float y, int octaves) const;

private:
    std::uint32_t lattice(int x, int y) const;
    std::uint32_t seed_;
};

// One-dimensional value noise in [-1, 1], for wobbling curves such as the river.
float value_noise_1d(std::uint32_t seed, float x);

}  // namespace content
