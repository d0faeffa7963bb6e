/*
 * Drains or refills the breath by elapsed time: at the defaults a full meter lasts 4 seconds and
 * refills in 5.
 */
#include "game/rifle/BreathMeter.h"

#include <algorithm>

bool BreathMeter::Step(float dt, bool wantsToHold) {
    if (wantsToHold && !winded) {
        level = holdSeconds > 0.0f ? std::max(0.0f, level - dt / holdSeconds) : 0.0f;
        if (level > 0.0f) return true;
        winded = true;
        return false;
    }
    level = std::min(1.0f, level + dt * refillPerSecond);
    if (level >= 1.0f) winded = false;
    return false;
}
