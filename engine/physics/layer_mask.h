#pragma once
// Layer masks of physics queries: bit n set means colliders on layer n are
// considered. Layer 2 is the "ignore raycast" layer that queries skip unless a
// caller's mask names it.

namespace engine {

inline constexpr int ignore_raycast_layer = 2;
inline constexpr int all_layers = ~0;
inline constexpr int default_raycast_layers = ~(1 << ignore_raycast_layer);

constexpr bool layer_in_mask(int layer, int mask) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

}  // namespace engine
