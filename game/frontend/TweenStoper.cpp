/*
 * Alternates a tween between enabled and disabled with a routine that starts its own successor.
 */
#include "game/frontend/TweenStoper.h"

#include "engine/ui/position_tween.h"
#include "engine/ui/widget.h"

void TweenStoper::on_enable() {
    _RectTransform = get_component<engine::Widget>();
    start_routine("Pulse", Pulse());
}

engine::Routine TweenStoper::Pulse() {
    co_await engine::wait_real_seconds(2.0);
    _TP->set_enabled(false);
    co_await engine::wait_real_seconds(1.0);
    _TP->set_enabled(true);
    // Each cycle ends by starting the next, so the tween is already enabled when the two-second
    // wait begins.
    start_routine("Pulse", Pulse());
}
