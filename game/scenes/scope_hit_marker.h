#pragma once
// The hit marker over the cross hairs, on the in-game panel: hidden until a
// bullet strikes an animal (see HitMarker).

#include "engine/core/object.h"

namespace game {

// Adds it to the panel; build it after the scope image, so it draws over it.
void build_hit_marker(engine::Object& in_game_panel);

}  // namespace game
