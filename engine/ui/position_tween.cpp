/*
 * Adds each frame's time to a running total, turns that into a fraction t from 0 to 1 and places
 * the object that far between `from` and `to`.
 */
#include "engine/ui/position_tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/time/clock.h"
#include "engine/ui/widget.h"

namespace engine {

void PositionTween::on_enable() { apply(); }

void PositionTween::update() {
    elapsed_ += use_real_time ? clock().real_delta_time() : clock().delta_time();
    apply();
}

void PositionTween::apply() {
    float t = 1.0f;
    // Without a positive duration t stays 1, so the object sits at `to` and nothing divides by
    // zero.
    if (duration > 0.0f) {
        const double d = duration;
        switch (loop) {
            case Loop::once: t = static_cast<float>(std::min(elapsed_ / d, 1.0)); break;
            case Loop::loop: t = static_cast<float>(std::fmod(elapsed_, d) / d); break;
            case Loop::ping_pong: {
                // With d = 2 and 3 seconds elapsed, phase is 3, so t = (4 - 3) / 2 = 0.5, halfway
                // back.
                const double phase = std::fmod(elapsed_, 2.0 * d);
                t = static_cast<float>((phase <= d ? phase : 2.0 * d - phase) / d);
                break;
            }
        }
    }
    const Vec3 at = math::lerp_unclamped(from, to, t);
    if (Widget* widget = get_component<Widget>()) {
        widget->anchored_position = Vec2(at.x, at.y);
    } else {
        transform().set_local_position(at);
    }
}

}  // namespace engine
