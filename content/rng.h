#pragma once
// The content generators' own random stream. It is spelled out here rather
// than taken from the standard library, whose distributions differ between
// implementations, so that a seed builds the same valley, animal and sound on
// every platform.

#include <cstdint>

namespace content {

// Mixes the bits of a 64-bit value (the SplitMix64 finaliser).
constexpr std::uint64_t mix64(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}

// A seed derived from a parent seed and a label, so that every part of an
// asset draws from its own stream and adding draws to one part leaves the
// others as they were.
constexpr std::uint32_t derive_seed(std::uint32_t seed, std::uint32_t label) {
    return static_cast<std::uint32_t>(mix64((static_cast<std::uint64_t>(seed) << 32) ^ label ^ 0x9e3779b97f4a7c15ull));
}

class Rng {
public:
    explicit constexpr Rng(std::uint32_t seed) : state_(mix64(seed + 0x2545f4914f6cdd1dull)) {}

    constexpr std::uint32_t next() {
        state_ += 0x9e3779b97f4a7c15ull;
        return static_cast<std::uint32_t>(mix64(state_) >> 32);
    }
    // In [0, 1).
    constexpr float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    // In [lo, hi).
    constexpr float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    // In [lo, hi_exclusive); lo when the range is empty.
    constexpr int range(int lo, int hi_exclusive) {
        if (hi_exclusive <= lo) return lo;
        const auto span = static_cast<std::uint64_t>(hi_exclusive - lo);
        return lo + static_cast<int>((static_cast<std::uint64_t>(next()) * span) >> 32);
    }
    // In [-1, 1).
    constexpr float signed_unit() { return 2.0f * unit() - 1.0f; }

private:
    std::uint64_t state_;
};

}  // namespace content
