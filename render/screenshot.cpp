/*
 * Reads the bound framebuffer back as RGBA, then flips its rows and drops alpha before the PNG is
 * written, stopping with false at the first step that fails.
 */
#include "render/screenshot.h"

#include <cstdint>
#include <vector>

#include <stb_image_write.h>

#include "engine/core/log.h"
#include "render/gl.h"

namespace render {

bool write_framebuffer_png(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) {
        engine::log::error("No frame to save as '" + path + "'");
        return false;
    }
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> rgba(w * h * 4);
    // Rows must come back unpadded, since the copy below finds a pixel at row * w + x; an
    // alignment of 8 would pad odd widths.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (report_gl_errors("reading the frame for a screenshot")) return false;
    // GL's rows run bottom up and its alpha is whatever blending left: keep colour only.
    std::vector<std::uint8_t> rgb(w * h * 3);
    // With h = 3, output row 0 is taken from GL row 2.
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x)
            for (std::size_t c = 0; c < 3; ++c) rgb[(y * w + x) * 3 + c] = rgba[((h - 1 - y) * w + x) * 4 + c];
    if (!stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3)) {
        engine::log::error("Cannot write the screenshot '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace render
