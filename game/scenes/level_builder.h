#pragma once
// The one builder of a level: reads the level's row and makes its inactive
// level object, with the level's numbers, wind, valley, animals, set pieces
// and the reactions to its scene events. Names the row uses that no table
// knows, and positions outside the valley, are noted on the level object for
// the wiring check; the rest of the level is built all the same.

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

engine::Object& build_level(engine::Scene& scene, engine::Object& levels, const LevelRow& row,
                            const LevelBuildContext& context, const SceneContent& content);

}  // namespace game
