/*
 * Turns the bound framebuffer into a PNG on disk. The picture is encoded wholly in memory before
 * the target is opened, so a failed encoding leaves an existing file as it was. After that the
 * first failing step's errno is carried to a single log line at the end, and a regular file that
 * could not be finished is removed.
 */
#include "render/screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <stb_image_write.h>

#include "engine/core/log.h"
#include "render/gl.h"

namespace render {
namespace {

// The encoder hands its output to this callback; `context` is write_png's vector, and appending
// keeps the bytes right however many calls they come in.
void append_bytes(void* context, void* data, int size) {
    auto& png = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    png.insert(png.end(), bytes, bytes + size);
}

// The bytes to `fd`, every one; errno says why not.
bool write_all(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so without this the log would give a stale reason.
            if (n == 0) errno = EIO;
            return false;
        }
        // A write may take only part: of 1000 bytes with 600 taken, the next round offers the last
        // 400.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> png;
    if (!stbi_write_png_to_func(append_bytes, &png, width, height, 3, rgb.data(), width * 3)) {
        engine::log::error("Cannot write the screenshot '" + path + "': the picture could not be encoded");
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::log::error("Cannot write the screenshot '" + path + "': " + std::strerror(errno));
        return false;
    }
    struct stat status {};
    // Other targets, such as a pipe or a device, may not support fsync, and unlinking would remove
    // the node itself.
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    // A full disk may only say so when the data is synced or the file closed.
    bool ok = write_all(fd, png) && (!regular || ::fsync(fd) == 0);
    // Kept now, since close may overwrite errno.
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) return true;
    // A truncated picture would pass for a good one.
    if (regular) ::unlink(path.c_str());
    engine::log::error("Cannot write the screenshot '" + path + "': " + std::strerror(error));
    return false;
}

bool write_framebuffer_png(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) {
        engine::log::error("No frame to save as '" + path + "'");
        return false;
    }
    const auto w = static_cast<std::size_t>(width);
    const auto h = static_cast<std::size_t>(height);
    std::vector<std::uint8_t> rgba(w * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (report_gl_errors("reading the frame for a screenshot")) return false;
    // GL's rows run bottom up and its alpha is whatever blending left: keep colour only.
    std::vector<std::uint8_t> rgb(w * h * 3);
    // Row 0 of the picture is GL's last: with h = 1080, y = 0 reads row 1079.
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x)
            for (std::size_t c = 0; c < 3; ++c) rgb[(y * w + x) * 3 + c] = rgba[((h - 1 - y) * w + x) * 4 + c];
    return write_png(path, width, height, rgb);
}

}  // namespace render
