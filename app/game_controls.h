#pragma once
// What the desktop does to the game beyond plain input: the Back key (Escape)
// and losing the window's focus pause a running mission as the phone's Back
// key and a call would; --zoom plays the briefing's OK and sets the scope;
// --fire-frame presses the fire button at a chosen frame.

#include "engine/core/world.h"

namespace app {

// Escape: presses the in-game pause button when it shows, or the pause panel's
// resume button, so Escape pauses and resumes; elsewhere it does nothing.
// Returns whether it pressed one.
bool press_back(engine::World& world);

// Pauses the mission (its pause button's action) if the in-game panel is open.
bool pause_running_mission(engine::World& world);

// Presses the briefing's OK with a finger the moment it shows, then sets the
// zoom slider to the requested step.
class BriefingAutopilot {
public:
    explicit BriefingAutopilot(int zoom_step) : zoom_step_(zoom_step) {}
    // Between frames: feeds the next frame's finger, or sets the zoom once OK has worked.
    void before_frame(engine::World& world);
    bool done() const { return stage_ == Stage::done; }

private:
    static constexpr int finger = 9;
    enum class Stage { waiting_for_ok, finger_down, lifted, done };
    int zoom_step_;
    Stage stage_ = Stage::waiting_for_ok;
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
    static constexpr int finger = 8;
    enum class Stage { waiting, finger_down, done };
    int frame_;
    Stage stage_ = Stage::waiting;
};

}  // namespace app
