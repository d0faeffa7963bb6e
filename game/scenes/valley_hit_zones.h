#pragma once
// The valley reacts to bullets: a Hit_Normal on its ground and on every
// trunk and boulder that stops shots, each with its surface's impact (dirt,
// wood, rock), so that a miss shows where it landed and sounds like what it
// struck. Each surface is its own owner (RootObject).

#include "content/valley.h"
#include "game/scenes/impact_effects.h"

namespace game {

struct ValleySurfaces {
    SurfaceImpact ground;
    SurfaceImpact wood;
    SurfaceImpact rock;
};

ValleySurfaces valley_surfaces(engine::World& world, const SceneContent& content);

// Puts the hit zones on a valley placed by content::place_valley.
void add_valley_hit_zones(const content::ValleyBuild& valley, const ValleySurfaces& surfaces);

}  // namespace game
