#pragma once
// The set-piece table: each kind a level row may name ("helicopter",
// "jeep", ...) maps to the function that builds it, and each slot a piece may
// fill maps to the level behaviours' field it is handed to. A level row
// stages its pieces by name; nothing here knows which level asks.

#include <string_view>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "game/scenes/level_table.h"
#include "game/scenes/scene_content.h"

class LevelWiseCustomization;

namespace game {

// Builds one piece under the level object, at `origin` (the row's sniper
// spot) plus the piece's route; returns its root object.
using SetPieceBuilder = engine::Object& (*)(engine::Scene& scene, engine::Object& level, const SetPiece& piece,
                                           engine::Vec3 origin, const SceneContent& content);

// The builder of a kind, or null for a kind nobody knows.
SetPieceBuilder set_piece_builder(std::string_view kind);

// Hands a built piece to the behaviours' field `slot`. False, with `problem`
// saying why, for an unknown slot or a piece without what the slot needs.
bool fill_slot(LevelWiseCustomization& behaviours, std::string_view slot, engine::Object& piece, std::string& problem);

}  // namespace game
