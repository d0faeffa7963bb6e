/*
 * Animates an object's scale, and its widget's alpha if fades is set, between a closed and an open
 * look. The play methods go through play_towards, which records where the object stands now and
 * where it should land; update then moves it along each frame, and finish sets the exact end
 * values. Starting from the current look lets a reversal halfway continue without a jump.
 */
#include "engine/ui/open_close_tween.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/time/clock.h"
#include "engine/ui/widget.h"

namespace engine {

namespace {
// Fast at first, slow at the end: at t = 0.5 it gives 1 - 0.125 = 0.875.
float ease_out(float t) {
    const float rest = 1.0f - t;
    return 1.0f - rest * rest * rest;
}
}  // namespace

void OpenCloseTween::play_open() {
    // An inactive object has to be activated first for update to animate it.
    if (!object().active_self()) object().set_active(true);
    play_towards(open_scale, false);
}

void OpenCloseTween::play_close() { play_towards(closed_scale, true); }

void OpenCloseTween::toggle() {
    // Goes by the direction last played, not by whether it has finished, so toggling halfway
    // through a close opens again.
    if (closing_)
        play_open();
    else
        play_close();
}

void OpenCloseTween::play_from_closed() {
    transform().set_local_scale(closed_scale);
    if (fades) set_alpha(closed_alpha);
    play_open();
}

void OpenCloseTween::set_alpha(float value) {
    if (auto* w = object().get_component<Widget>()) w->color.a = value;
}

// Without a widget this reads 1 and set_alpha does nothing, leaving only the scale to animate.
float OpenCloseTween::alpha() const {
    const auto* w = object().get_component<Widget>();
    return w ? w->color.a : 1.0f;
}

void OpenCloseTween::play_towards(Vec3 target, bool closing) {
    start_scale_ = transform().local_scale();
    target_scale_ = target;
    start_alpha_ = alpha();
    target_alpha_ = closing ? closed_alpha : open_alpha;
    closing_ = closing;
    elapsed_ = 0.0f;
    playing_ = true;
    // Nothing to animate (or nobody to animate it): land at once.
    if (duration <= 0.0f || (closing && !is_active_and_enabled())) finish();
}

void OpenCloseTween::on_enable() {
    if (!play_on_enable) return;
    transform().set_local_scale(closed_scale);
    if (fades) set_alpha(closed_alpha);
    play_towards(open_scale, false);
}

void OpenCloseTween::update() {
    if (!playing_) return;
    elapsed_ += use_real_time ? clock().real_delta_time() : clock().delta_time();
    // Also keeps the division below from meeting a zero duration if it is changed during play.
    if (elapsed_ >= duration) {
        finish();
        return;
    }
    const float t = ease_out(elapsed_ / duration);
    transform().set_local_scale(math::lerp(start_scale_, target_scale_, t));
    if (fades) set_alpha(start_alpha_ + (target_alpha_ - start_alpha_) * t);
}

void OpenCloseTween::finish() {
    transform().set_local_scale(target_scale_);
    if (fades) set_alpha(target_alpha_);
    // Cleared before the object is deactivated, so the tween is already over by then and does not
    // resume when the object is activated again.
    playing_ = false;
    if (closing_ && deactivate_when_closed) object().set_active(false);
}

}  // namespace engine
