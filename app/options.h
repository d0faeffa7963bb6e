#pragma once
// The command line of the game.

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace app {

// How --outcome ends the mission once it is in play, for pictures of the
// result panels: completed, or failed by time, bullets, health or a wrong animal.
enum class Outcome { complete, time, bullets, health, wrong_target };

struct Options {
    bool help = false;
    // Run without a window even when a display is there.
    bool headless = false;
    // Frames to run before quitting: headless 600 unless given, windowed until the player quits.
    std::optional<int> frames;
    // The front end unless told otherwise; --level alone starts in the level scene.
    std::string scene = "splash";  // game::front_end_scene
    int level = 0;  // 0: keep the stored selection
    // A city mission 1...10 to start in (its scene "Level_N"); 0: none.
    int city = 0;
    int window_width = 1280;
    int window_height = 720;
    bool fullscreen = false;
    // The screen's safe area insets in pixels (left, top, right, bottom), as a
    // phone with a notch or rounded corners reports them; unset: none.
    std::optional<std::array<float, 4>> safe_area;
    // Render frame `screenshot_frame`, write it here as a PNG and quit.
    std::string screenshot;
    int screenshot_frame = 120;
    // Buttons to press in turn as they show; the screenshot frame then counts from the last press.
    std::vector<std::string> presses;
    // Press the briefing's OK as soon as it shows, then set the zoom slider to this step.
    std::optional<int> zoom;
    // Then end the mission this way.
    std::optional<Outcome> outcome;
    // Press the fire button at this frame (a scripted shot for a screenshot).
    std::optional<int> fire_frame;
    // At the start of this frame the GL context is destroyed and made again,
    // as a phone does when the game comes back from the background.
    std::optional<int> lose_context_frame;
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
