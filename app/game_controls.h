#pragma once
// What the desktop does to the game beyond plain input: the Back key (Escape)
// and losing the window's focus pause a running mission as the phone's Back
// key and a call would; --zoom plays the briefing's OK and sets the scope, and
// --outcome then ends the mission; --fire-frame presses the fire button at a
// chosen frame.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/core/world.h"

namespace app {

// Escape: presses the in-game pause button when it shows, or the pause panel's
// resume button, so Escape pauses and resumes; elsewhere it does nothing.
// Returns whether it pressed one.
bool press_back(engine::World& world);

// Pauses the mission (its pause button's action) if the in-game panel is open.
bool pause_running_mission(engine::World& world);

// Ends the mission in play through the mission's own operations: the kill
// target reached with one bullet more than the kills, the clock or the bullets
// run out, two health losses, or the wrong animal killed. False without one.
bool end_mission(engine::World& world, Outcome outcome);

// Presses the briefing's OK with a finger the moment it shows, then sets the
// zoom slider to the requested step and ends the mission if asked to.
class BriefingAutopilot {
public:
    explicit BriefingAutopilot(int zoom_step, std::optional<Outcome> outcome = {})
        : zoom_step_(zoom_step), outcome_(outcome) {}
    // Between frames: feeds the next frame's finger, or sets the zoom once OK has worked.
    void before_frame(engine::World& world);
    bool done() const { return stage_ == Stage::done; }

private:
    static constexpr int finger = 9;
    enum class Stage { waiting_for_ok, finger_down, lifted, done };
    int zoom_step_;
    std::optional<Outcome> outcome_;
    Stage stage_ = Stage::waiting_for_ok;
};

// Presses the named buttons one after another, each with a finger the way a
// player would, as soon as it shows, can be pressed and is not covered, and
// has stood still for a moment (so a popping menu has settled). Behind
// --press: screenshots of screens that take a few presses to reach.
class ButtonPresser {
public:
    explicit ButtonPresser(std::vector<std::string> names) : queue_(names.begin(), names.end()) {}
    // Between frames: feeds the next frame's finger for the button due.
    void before_frame(engine::World& world);
    bool done() const { return queue_.empty() && !finger_down_; }
    // Frames since the last press ended (0 until then).
    int frames_since_done() const { return frames_done_; }

private:
    static constexpr int finger = 8;
    // Frames a button stands where it is before it is pressed.
    static constexpr int settle_frames = 20;
    std::deque<std::string> queue_;
    bool finger_down_ = false;
    int ready_frames_ = 0;
    engine::Vec2 last_centre_{-1.0f};
    int frames_done_ = 0;
};

// Presses the fire button the way a finger does, down in the chosen frame and
// lifted in the next, which fires the shot (when the button shows then).
class ScriptedShot {
public:
    explicit ScriptedShot(int frame) : frame_(frame) {}
    // Between frames: puts the finger down before the chosen frame, lifts it before the next.
    void before_frame(engine::World& world);
    bool done() const { return stage_ == Stage::done; }

private:
    // Its own finger, apart from the button presser's.
    static constexpr int finger = 10;
    enum class Stage { waiting, finger_down, done };
    int frame_;
    Stage stage_ = Stage::waiting;
};

}  // namespace app
