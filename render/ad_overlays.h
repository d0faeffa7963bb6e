#pragma once
// Paints the house ads that are showing: banners as cards at their screen
// position, a full-screen ad as a card over a darkened screen with its countdown.

#include <vector>

#include "engine/core/world.h"
#include "engine/services/house_ads.h"
#include "render/text_renderer.h"
#include "render/ui_batch.h"

namespace render {

void draw_ad_overlays(UiBatch& batch, TextRenderer& text, const std::vector<engine::AdOverlay>& overlays,
                      engine::Vec2 screen, const engine::World::SafeAreaInsets& safe = {});

// Where a banner of that size sits on the screen, in pixels, inside the
// screen's safe area; ad sizes are in density-independent pixels, taken as a
// phone held sideways (360 dp tall, 640 wide; a squarer screen, a tablet,
// has more of them across its height).
engine::Rect banner_rect(engine::AdSize size, engine::AdPosition position, engine::Vec2 screen,
                         const engine::World::SafeAreaInsets& safe = {});

}  // namespace render
