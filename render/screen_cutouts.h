#pragma once
// What a phone's notch and round corners would hide, painted black over the
// frame: on a desktop given a safe area (--safe-area), the picture shows what
// the phone would, so one can see that nothing the player needs is under them.
// A notch sits in the middle of every edge with an inset, as deep as the
// inset; each corner is rounded with three quarters of the deeper of its two
// insets, so all that is painted lies inside the insets.

#include "engine/core/world.h"
#include "render/ui_batch.h"

namespace render {

void paint_cutouts(UiBatch& batch, engine::Vec2 screen, const engine::World::SafeAreaInsets& insets);

}  // namespace render
