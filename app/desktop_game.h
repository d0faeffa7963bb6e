#pragma once
// The desktop game's frame loop: the world with the game's systems, sound
// through OpenAL, the renderer in the window, SDL's events as input, one frame
// per loop on SDL's performance clock, until the player or the game quits.

#include "app/frame_stats.h"
#include "app/options.h"
#include "app/window.h"

namespace app {

// Returns the process's exit code.
int run_desktop(Window& window, const Options& options, StatsClock::time_point started);

}  // namespace app
