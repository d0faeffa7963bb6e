#pragma once
// The one builder of a level: reads the level's row and makes its inactive
// level object, with the level's numbers, wind, valley, animals, set pieces
// and the reactions to its scene events. Names the row uses that no table
// knows, and positions outside the valley, are noted on the level object for
// the wiring check; the rest of the level is built all the same.
//
// The animals are the heavy part (each a model of bones, meshes and hit
// zones), so they are a second step: the level scene takes it for the level
// it plays only, just before that level is switched on.

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/scenes/level_table.h"
#include "game/scenes/scene_content.h"

class LevelManager;
class LevelWiseCustomization;
class gunCustom;

namespace game {

struct LevelBuildContext {
    engine::Handle<LevelManager> level_manager;
    engine::Handle<gunCustom> mission;
    engine::Handle<LevelWiseCustomization> behaviours;
    // Where the player stands on this level.
    engine::Handle<engine::Object> sniper_spot;
};

// The level object with its numbers, wind, valley dressing, set pieces and
// reactions.
engine::Object& build_level(engine::Scene& scene, engine::Object& levels, const LevelRow& row,
                            const LevelBuildContext& context, const SceneContent& content);
// The level's animals, with their waypoints, under `level`.
void build_level_animals(engine::Scene& scene, engine::Object& level, const LevelRow& row,
                         const SceneContent& content);

}  // namespace game
