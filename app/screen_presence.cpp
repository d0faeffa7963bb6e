/*
 * Turns leave and return requests into one change of state each, pausing the mission, switching
 * the mute and flushing progress on the way out. The away_ flag makes repeated requests harmless.
 */
#include "app/screen_presence.h"

#include "app/game_controls.h"
#include "engine/audio/audio_system.h"
#include "engine/prefs/prefs.h"

namespace app {

namespace {
void set_muted(engine::World& world, bool muted) {
    // Without an audio system in the world there is nothing to mute.
    if (auto* audio = world.system<engine::AudioSystem>()) audio->set_muted(muted);
}
}  // namespace

void write_progress_store() { engine::prefs::flush(); }

void on_leave_screen(engine::World& world) {
    pause_running_mission(world);
    set_muted(world, true);
    write_progress_store();
}

void on_return_to_screen(engine::World& world) {
    pause_running_mission(world);
    set_muted(world, false);
}

bool ScreenPresence::after_event(engine::World& world, LoopRequests& requests) {
    bool returned = false;
    if (requests.left_screen && !away_) {
        away_ = true;
        on_leave_screen(world);
    }
    // Tested after the leave, so an event carrying both runs both in order and ends with away_
    // false.
    if (requests.returned_to_screen && away_) {
        away_ = false;
        on_return_to_screen(world);
        returned = true;
    }
    requests.left_screen = false;
    requests.returned_to_screen = false;
    return returned;
}

void ScreenPresence::before_frame(engine::World& world) const {
    if (away_) pause_running_mission(world);
}

}  // namespace app
