#include "game/rifle/HitMarker.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"

// The panel may have been hidden while the marker showed: it does not come back stale.
void HitMarker::on_enable() {
    if (showing && clock().real_time() - shownAt >= ShowSeconds) showing = false;
    SetVisible(showing);
}

void HitMarker::Show() {
    showing = true;
    shownAt = clock().real_time();
    SetVisible(true);
}

void HitMarker::update() {
    if (showing && clock().real_time() - shownAt >= ShowSeconds) {
        showing = false;
        SetVisible(false);
    }
}

void HitMarker::SetVisible(bool visible) {
    if (auto* image = get_component<engine::Image>()) image->color.a = visible ? 1.0f : 0.0f;
}
