/*
 * Counts frames of a World one at a time: the timed and conditional runs both come down to
 * frame(), which lets the script set input before the world ticks.
 */
#include "engine/runner/headless_runner.h"

#include <cmath>

namespace engine {

HeadlessRunner::HeadlessRunner(World& world, float real_step) : world_(world), real_step_(real_step) {}

void HeadlessRunner::frame() {
    if (script_) script_(world_.input(), world_.frame_count() + 1);
    world_.tick(real_step_);
    ++frames_run_;
}

void HeadlessRunner::run_frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

bool HeadlessRunner::run_until(const std::function<bool()>& done, int max_frames) {
    for (int i = 0; i < max_frames; ++i) {
        frame();
        if (done()) return true;
    }
    return false;
}

void HeadlessRunner::run_seconds(double seconds) {
    // Rounds up, so 1.1 s at a 0.25 s step is 4.4 and runs 5 frames; the tiny subtraction stops
    // rounding noise just above a whole number from adding one.
    const auto frames = static_cast<int>(std::ceil(seconds / real_step_ - 1e-9));
    run_frames(frames);
}

}  // namespace engine
