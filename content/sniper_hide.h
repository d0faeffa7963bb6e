#pragma once
// The sniper's hide at the top of the hill: a wooden deck on posts, a log
// parapet in front (+z) to rest the rifle on, side rails and a slanted roof
// with camouflage netting held by posts at the back and the sides only, so
// nothing stands in the view over the valley.

#include <cstdint>

#include "engine/render/mesh.h"

namespace content {

// The origin is the middle of the deck's footprint on the ground.
// The deck stands on stilts, high enough to see over the hill's shoulder
// onto the valley floor.
inline constexpr float hide_deck_height = 2.5f;
inline constexpr float hide_parapet_height = hide_deck_height + 0.85f;
inline constexpr float hide_half_size = 2.0f;

engine::MeshRef sniper_hide_mesh(std::uint32_t seed);

}  // namespace content
