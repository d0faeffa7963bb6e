#pragma once
// The "progress is not being saved" line, the same in the menus and in a
// mission: on top of every panel of the scene's canvas, shown only while
// progress is not reaching the disk.

#include "engine/core/object.h"

namespace game {

// Build it last on `canvas`, so that it draws over the panels built before.
void build_saving_notice(engine::Object& canvas);

}  // namespace game
