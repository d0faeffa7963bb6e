/*
 * One run waits 1.8 s, toggles, waits 0.2 s, toggles back and waits 1.0 s, then starts the routine
 * again for the next flash.
 */
#include "game/frontend/FlashSliderOpenClose.h"

#include "engine/ui/open_close_tween.h"

void FlashSliderOpenClose::on_enable() { ShowTotalLashkara(); }

void FlashSliderOpenClose::ShowTotalLashkara() { start_routine("Flash", Flash()); }

engine::Routine FlashSliderOpenClose::Flash() {
    co_await engine::wait_real_seconds(1.8);
    _et->toggle();
    _et->duration = 0.55f;
    co_await engine::wait_real_seconds(0.2);
    _et->duration = 0.35f;
    _et->toggle();
    co_await engine::wait_real_seconds(1.0);
    ShowTotalLashkara();
}
