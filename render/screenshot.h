#pragma once
// Reads what the bound framebuffer holds and writes it as a PNG.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace render {

// The pixels of the current frame (width x height from the bottom left, as GL
// reads them) written top row first; false, with a log line, if it failed.
bool write_framebuffer_png(const std::string& path, int width, int height);

// `rgb` (width x height, top row first, 3 bytes a pixel) as a PNG at `path`.
// Every write is checked (and a regular file synced): false, with a log line
// naming the path and the reason, when any of it failed, and then no partly
// written picture is left behind.
bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace render
