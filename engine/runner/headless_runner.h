#pragma once
// Runs a world frame by frame with a fixed real step and no devices. Input is
// injected before each frame, either directly on input() or by a script that
// is called with the frame number. Tests, the autoplay bot and benchmarks
// drive the game through it.

#include <cstdint>
#include <functional>

#include "engine/core/world.h"

namespace engine {

class HeadlessRunner {
public:
    using InputScript = std::function<void(Input& input, std::uint64_t frame)>;

    explicit HeadlessRunner(World& world, float real_step = 1.0f / 60.0f);

    World& world() { return world_; }
    Input& input() { return world_.input(); }
    float real_step() const { return real_step_; }
    void set_real_step(float seconds) { real_step_ = seconds; }
    // Called before every frame to feed that frame's input.
    void set_input_script(InputScript script) { script_ = std::move(script); }

    void frame();
    void run_frames(int count);
    // Frames until `done` holds (checked after each frame) or `max_frames` ran;
    // returns whether it held.
    bool run_until(const std::function<bool()>& done, int max_frames);
    // Enough frames to cover `seconds` of real time.
    void run_seconds(double seconds);
    std::uint64_t frames_run() const { return frames_run_; }

private:
    World& world_;
    float real_step_;
    InputScript script_;
    std::uint64_t frames_run_ = 0;
};

}  // namespace engine
