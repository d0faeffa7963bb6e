#include "engine/ui/open_close_tween.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/time/clock.h"

namespace engine {

namespace {
float ease_out(float t) {
    const float rest = 1.0f - t;
    return 1.0f - rest * rest * rest;
}
}  // namespace

void OpenCloseTween::play_open() {
    if (!object().active_self()) object().set_active(true);
    play_towards(open_scale, false);
}

void OpenCloseTween::play_close() { play_towards(closed_scale, true); }

void OpenCloseTween::play_towards(Vec3 target, bool closing) {
    start_scale_ = transform().local_scale();
    target_scale_ = target;
    closing_ = closing;
    elapsed_ = 0.0f;
    playing_ = true;
    // Nothing to animate (or nobody to animate it): land at once.
    if (duration <= 0.0f || (closing && !is_active_and_enabled())) finish();
}

void OpenCloseTween::on_enable() {
    if (!play_on_enable) return;
    transform().set_local_scale(closed_scale);
    play_towards(open_scale, false);
}

void OpenCloseTween::update() {
    if (!playing_) return;
    elapsed_ += use_real_time ? clock().real_delta_time() : clock().delta_time();
    if (elapsed_ >= duration) {
        finish();
        return;
    }
    transform().set_local_scale(math::lerp(start_scale_, target_scale_, ease_out(elapsed_ / duration)));
}

void OpenCloseTween::finish() {
    transform().set_local_scale(target_scale_);
    playing_ = false;
    if (closing_ && deactivate_when_closed) object().set_active(false);
}

}  // namespace engine
