/*
 * Turns a screen size into pixels per canvas unit, and signs the canvas in and out of the world's
 * UiSystem.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

float Canvas::scale_factor(Vec2 screen_size) const {
    // Written as a negation so that NaN sizes also give 1.
    if (!(screen_size.x > 0.0f && screen_size.y > 0.0f && reference_size.x > 0.0f && reference_size.y > 0.0f))
        return 1.0f;
    if (fit_reference) return std::min(screen_size.x / reference_size.x, screen_size.y / reference_size.y);
    const float log_width = std::log2(screen_size.x / reference_size.x);
    const float log_height = std::log2(screen_size.y / reference_size.y);
    // With reference 1280x720, a 2560x720 screen and match 0.5, the logs 1 and 0 blend to 0.5,
    // giving about 1.41.
    return std::exp2(math::lerp(log_width, log_height, math::clamp01(match_width_or_height)));
}

void Canvas::on_enable() {
    if (UiSystem* ui = world().system<UiSystem>()) ui->add_canvas(*this);
}

void Canvas::on_disable() {
    if (UiSystem* ui = world().system<UiSystem>()) ui->remove_canvas(*this);
}

}  // namespace engine
