#pragma once
// What of a prop stops shots and walkers: a tree's trunk (a capsule up to its
// crown) and a boulder (a sphere, for rocks above boulder_scale); bushes and
// small stones stop neither. Sizes are a full-sized prop's: a placement's
// scale sizes them.

#include "content/prop_meshes.h"
#include "content/props.h"

namespace content {

inline constexpr float trunk_radius = 0.35f;
inline constexpr float trunk_height = 7.0f;
inline constexpr float boulder_radius = 0.7f;
// The sphere's centre above the rock's origin (which is sunk a little into the ground).
inline constexpr float boulder_centre_height = 0.45f;

inline bool is_tree(const PropPlacement& p) { return p.kind == PropKind::conifer || p.kind == PropKind::broadleaf; }
inline bool is_boulder(const PropPlacement& p) { return p.kind == PropKind::rock && p.scale > boulder_scale; }

// The radius of what the prop's collider blocks on the ground; 0 for a prop without one.
inline float collider_footprint(const PropPlacement& p) {
    if (is_tree(p)) return trunk_radius * p.scale;
    if (is_boulder(p)) return boulder_radius * p.scale;
    return 0.0f;
}

}  // namespace content
