/*
 * Puts the hit marker image in the middle of the in-game panel.
 */
#include "game/scenes/scope_hit_marker.h"

#include "engine/ui/image.h"
#include "game/rifle/HitMarker.h"
#include "game/scenes/ui_build.h"

namespace game {

void build_hit_marker(engine::Object& in_game_panel) {
    auto& image = ui_build::widget<engine::Image>(in_game_panel, "HitMarker", ui_build::centre, {0, 0}, {72, 72});
    image.sprite = "hitmarker";
    // Alpha 0 keeps the marker invisible at first.
    image.color = {1.0f, 0.4f, 0.35f, 0.0f};
    // Lying over the cross hairs, it must not catch presses.
    image.raycast_target = false;
    image.object().add_component<HitMarker>();
}

}  // namespace game
