#pragma once
// Reads what the bound framebuffer holds and writes it as a PNG.

#include <string>

#include "engine/math/math.h"

namespace render {

// The pixels of the current frame (width x height from the bottom left, as GL
// reads them) written top row first; false, with a log line, if it failed.
bool write_framebuffer_png(const std::string& path, int width, int height);

}  // namespace render
