#pragma once
// The numbers --stats prints: frame rate and frame times, how long the game
// took from start to its first interactive frame, how long scene loads took,
// and the resident memory while playing.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/system.h"

namespace app {

using StatsClock = std::chrono::steady_clock;

// Resident memory of this process in bytes, from /proc/self/statm; 0 where unknown.
std::size_t resident_bytes();

class FrameStats {
public:
    explicit FrameStats(StatsClock::time_point process_start) : start_(process_start) {}

    void begin_scene_load() { load_started_ = StatsClock::now(); }
    void end_scene_load(const std::string& scene);
    // One whole frame (events, update, render, present) took this long.
    void frame(double seconds);
    // The first frame the player can act on has been presented.
    void first_interactive_frame();
    void sample_memory();
    // What the renderer drew in the last frame.
    void drawn(int meshes, int draw_calls, std::size_t triangles);

    std::string report() const;

private:
    struct Load {
        std::string scene;
        double seconds;
        // From the start of the load to the present of the first frame that
        // drew the new scene (uploading its meshes); below 0 until then.
        double on_screen = -1.0;
        // Frames presented since the load: the one it ended, then the new scene's first.
        int frames_after = 0;
    };
    StatsClock::time_point start_;
    StatsClock::time_point load_started_{};
    StatsClock::time_point loaded_at_start_{};
    std::vector<Load> loads_;
    std::vector<double> frame_seconds_;
    double first_interactive_ = -1.0;
    std::size_t peak_resident_ = 0;
    std::size_t last_resident_ = 0;
    int meshes_ = 0;
    int draw_calls_ = 0;
    std::size_t triangles_ = 0;
};

// Times the scene loads the game requests between frames: the load runs at the
// end of the frame, after the render pass, so the clock starts there. Add it last.
class SceneLoadTimer final : public engine::System {
public:
    explicit SceneLoadTimer(FrameStats& stats) : stats_(stats) {}
    void render(engine::World& /*world*/) override { stats_.begin_scene_load(); }
    void scene_loaded(engine::World& world, engine::Scene& scene) override;

private:
    FrameStats& stats_;
};

}  // namespace app
