#pragma once
// The game clock: scaled game time, real time, the global time scale and the
// physics step, with the accumulator that decides how many physics steps a
// frame runs.

#include <cstdint>

namespace engine {

class Clock {
public:
    static constexpr float default_fixed_delta_time = 0.02f;
    static constexpr float maximum_delta_time = 1.0f / 3.0f;
    static constexpr float minimum_fixed_delta_time = 0.0001f;

    // Scaled seconds since start; inside a physics step, the physics time.
    double time() const { return in_fixed_step_ ? fixed_time_ : time_; }
    // Scaled step of this frame; inside a physics step, the step length.
    float delta_time() const { return in_fixed_step_ ? fixed_delta_time_ : delta_time_; }
    // Scaled seconds since start as of this frame, also inside a physics step.
    double frame_time() const { return time_; }
    double real_time() const { return real_time_; }
    float real_delta_time() const { return real_delta_time_; }
    float time_scale() const { return time_scale_; }
    // Clamped to [0, 100]; 0 stops scaled time and physics.
    void set_time_scale(float scale);
    float fixed_delta_time() const { return fixed_delta_time_; }
    // Clamped to at least minimum_fixed_delta_time. What the accumulator holds
    // toward the next step is rescaled with it, so the steps per real second
    // hold from the first frame when the step is scaled with the time scale.
    void set_fixed_delta_time(float seconds);
    std::uint64_t frame_count() const { return frame_count_; }
    bool in_fixed_step() const { return in_fixed_step_; }

    // Engine side: start a frame that took `real_dt` real seconds.
    void begin_frame(float real_dt);
    // Engine side: takes one physics step from the accumulator if one is due.
    bool begin_fixed_step();
    void end_fixed_step() { in_fixed_step_ = false; }

private:
    double time_ = 0.0;
    double fixed_time_ = 0.0;
    double real_time_ = 0.0;
    double accumulator_ = 0.0;
    float delta_time_ = 0.0f;
    float real_delta_time_ = 0.0f;
    float time_scale_ = 1.0f;
    float fixed_delta_time_ = default_fixed_delta_time;
    std::uint64_t frame_count_ = 0;
    bool in_fixed_step_ = false;
};

}  // namespace engine
