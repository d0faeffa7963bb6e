#pragma once
// The game leaving the screen and coming back: a phone sending it to the
// background (SDL's app events), the desktop minimising its window. Away, a
// mission in play pauses as its pause button does, the sound goes silent and
// the progress store is written out, since a phone may end a game it has sent
// away without another word; back, the sound returns at the player's volumes
// and a mission shows its pause panel.

#include "app/input_mapper.h"
#include "engine/core/world.h"

namespace app {

// Pauses a mission in play, silences the sound, writes the progress store out.
void on_leave_screen(engine::World& world);
// Brings the sound back; a mission in play (none, unless it came into play
// while away) is paused, so the pause panel shows.
void on_return_to_screen(engine::World& world);
// Makes sure the progress store is written: the writes still queued reach
// the disk before it returns (a phone may end the app while it is away).
void write_progress_store();

class ScreenPresence {
public:
    // After each event, before the next is polled (a phone may stop the
    // process inside that poll once it has sent the game away): acts on a
    // leave or a return the event brought and clears it from `requests`.
    // True when the game came back, so the loop can leave the time away out
    // of its frame clock.
    bool after_event(engine::World& world, LoopRequests& requests);
    // Before each frame: away on a desktop the game runs on, and a mission
    // that comes into play meanwhile (a bullet camera handing back) pauses.
    void before_frame(engine::World& world) const;
    bool away() const { return away_; }

private:
    bool away_ = false;
};

}  // namespace app
