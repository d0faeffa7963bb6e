/*
 * Gathers a run's frame times, scene load times, memory samples and draw counts, and formats them
 * as text. A load is bracketed by begin_scene_load() and end_scene_load(), and the frame() calls
 * after it work out when the new scene reached the screen. SceneLoadTimer drives that bracket from
 * inside the world, while the game loop calls the rest. The report reads what was stored and
 * changes nothing.
 */
#include "app/frame_stats.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>

#include "engine/core/scene.h"

namespace app {

std::size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t total_pages = 0, resident_pages = 0;
    // The file counts in pages, total before resident: 5000 resident pages of 4096 bytes give
    // 20,480,000 bytes.
    if (!(statm >> total_pages >> resident_pages)) return 0;
    return resident_pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void FrameStats::end_scene_load(const std::string& scene) {
    loads_.push_back({scene, std::chrono::duration<double>(StatsClock::now() - load_started_).count()});
    // SceneLoadTimer::render restarts load_started_ in the next frame, before frame() can measure
    // on_screen, so this load's start is kept apart.
    loaded_at_start_ = load_started_;
}

void FrameStats::frame(double seconds) {
    frame_seconds_.push_back(seconds);
    // For a load at the end of a frame, that frame's own call brings the count to 1 and the next
    // one to 2, which sets on_screen. Just the latest load is counted; one replaced before its
    // second frame stays at -1.
    if (!loads_.empty() && loads_.back().on_screen < 0.0 && ++loads_.back().frames_after == 2)
        loads_.back().on_screen = std::chrono::duration<double>(StatsClock::now() - loaded_at_start_).count();
}

void FrameStats::first_interactive_frame() {
    if (first_interactive_ < 0.0)
        first_interactive_ = std::chrono::duration<double>(StatsClock::now() - start_).count();
}

void FrameStats::sample_memory() {
    // A failed read gives 0, which leaves the peak alone but becomes the last value.
    last_resident_ = resident_bytes();
    peak_resident_ = std::max(peak_resident_, last_resident_);
}

void FrameStats::drawn(int meshes, int draw_calls, std::size_t triangles) {
    meshes_ = meshes;
    draw_calls_ = draw_calls;
    triangles_ = triangles;
}

std::string FrameStats::report() const {
    char line[256];
    std::string out = "Frame statistics\n";
    // The first frames upload meshes and bake glyphs; the steady rate is what play feels like.
    const std::size_t warm_up = std::min<std::size_t>(frame_seconds_.size() / 10, 30);
    // Of 200 frames the first 20 are dropped, of 1000 the first 30, of fewer than 10 none, so this
    // is empty only when no frame was recorded.
    std::vector<double> steady(frame_seconds_.begin() + static_cast<std::ptrdiff_t>(warm_up), frame_seconds_.end());
    if (!steady.empty()) {
        const double total = std::accumulate(steady.begin(), steady.end(), 0.0);
        std::vector<double> sorted = steady;
        std::sort(sorted.begin(), sorted.end());
        // Picks a measured value without interpolating: with 4 frames the median is index 2, the
        // third fastest.
        auto percentile = [&](double p) {
            return sorted[std::min(sorted.size() - 1,
                                   static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
        };
        // The rate is frames over total time, not a mean of rates: 10 ms and 30 ms give 50 fps.
        std::snprintf(line, sizeof line,
                      "  frames: %zu (%zu after warm-up), %.1f fps\n"
                      "  frame time: mean %.2f ms, median %.2f ms, 95th percentile %.2f ms, 99th percentile %.2f ms, "
                      "worst %.2f ms\n",
                      frame_seconds_.size(), steady.size(), static_cast<double>(steady.size()) / total,
                      1000.0 * total / static_cast<double>(steady.size()), 1000.0 * percentile(0.5),
                      1000.0 * percentile(0.95), 1000.0 * percentile(0.99), 1000.0 * sorted.back());
        out += line;
    }
    if (first_interactive_ >= 0.0) {
        std::snprintf(line, sizeof line, "  first interactive frame: %.0f ms after start\n",
                      1000.0 * first_interactive_);
        out += line;
    }
    for (const Load& l : loads_) {
        if (l.on_screen >= 0.0)
            std::snprintf(line, sizeof line, "  scene '%s' loaded in %.1f ms, on screen %.1f ms after the load began\n",
                          l.scene.c_str(), 1000.0 * l.seconds, 1000.0 * l.on_screen);
        else
            std::snprintf(line, sizeof line, "  scene '%s' loaded in %.1f ms\n", l.scene.c_str(), 1000.0 * l.seconds);
        out += line;
    }
    std::snprintf(line, sizeof line, "  last frame: %d meshes in %d draw calls, %zu triangles\n", meshes_, draw_calls_,
                  triangles_);
    out += line;
    std::snprintf(line, sizeof line, "  resident memory: %.1f MB at the end, %.1f MB at most\n",
                  static_cast<double>(last_resident_) / (1024.0 * 1024.0),
                  static_cast<double>(peak_resident_) / (1024.0 * 1024.0));
    out += line;
    return out;
}

void SceneLoadTimer::scene_loaded(engine::World& /*world*/, engine::Scene& scene) {
    // The first load has no render pass before it, so run_desktop starts its clock directly.
    stats_.end_scene_load(scene.name());
}

}  // namespace app
