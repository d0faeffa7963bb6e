#pragma once
// The command line of the game.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    // Run without a window even when a display is there.
    bool headless = false;
    // Frames to run before quitting: headless 600 unless given, windowed until the player quits.
    std::optional<int> frames;
    std::string scene = "GamePlay";
    int level = 0;  // 0: keep the stored selection
    int window_width = 1280;
    int window_height = 720;
    bool fullscreen = false;
    // Render frame `screenshot_frame`, write it here as a PNG and quit.
    std::string screenshot;
    int screenshot_frame = 120;
    // Press the briefing's OK as soon as it shows, then set the zoom slider to this step.
    std::optional<int> zoom;
    // Press the fire button at this frame (a scripted shot for a screenshot).
    std::optional<int> fire_frame;
    bool stats = false;
    // The autoplay bot plays the mission (briefing, aim, fire) to its result:
    // headless, unless a screenshot is asked for, which it takes of its play.
    bool autoplay = false;

    int headless_frames() const { return frames.value_or(600); }
};

// Parses argv; on a bad argument returns nothing and fills `error`.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace app
