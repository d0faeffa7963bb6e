#pragma once
// The autoplay bot playing in the window, for a picture of its play: the
// game's world with the renderer, stepped on a fixed 1/60 s like the headless
// run so a frame number always shows the same moment, and the frame asked
// for written as a PNG (with the bot's kill shot, its bullet camera and its
// impact in reach of a screenshot). With --stats it tells how long its frames
// took with a screen effect on and without.

#include "app/options.h"
#include "app/window.h"

namespace app {

// Returns the process's exit code: 0 when the picture was written.
int run_autoplay_capture(Window& window, const Options& options);

}  // namespace app
