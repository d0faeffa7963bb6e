#pragma once
// Dresses a level when it becomes the one played: builds its valley from the
// level's seed (terrain, vegetation, water, the sniper's hide), stands its
// animals and their waypoints on the ground, gives its ground, trunks and
// boulders their hit zones and raises the sniper's spot onto the hide's deck.
// Only the chosen level is dressed, so a scene load places one valley
// (prepared ahead of time when the game could; see level_valley.h).

#include <cstdint>
#include <vector>

#include "content/props.h"
#include "engine/core/component.h"
#include "game/scenes/valley_hit_zones.h"

class LevelDressing : public engine::Component {
    ENGINE_COMPONENT(LevelDressing)
public:
    std::uint32_t seed = 1;
    // Ground around the animals where no tree may stand.
    std::vector<content::ClearRegion> keep_clear;
    engine::Handle<engine::Object> sniper_spot;
    // What a bullet leaves on the valley's ground, trunks and rocks.
    game::ValleySurfaces surfaces;

private:
    void on_enable() override;
    bool dressed = false;
};
