#pragma once
// A colour texture with a depth buffer that the 3D view is drawn into instead
// of the screen, for the screen effects to read: motion blur and radial blur
// run over it before the interface is drawn on top.

#include "engine/math/math.h"
#include "render/gl.h"

namespace render {

// A colour texture of `width` x `height`, bilinear, clamped at the edges.
GLuint make_color_texture(int width, int height);

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    ~OffscreenTarget();

    // Binds the target for this frame's drawing, made (again) at `size` when that changed.
    void begin(engine::Vec2 size);
    GLuint color() const { return color_; }
    GLuint framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();

    int width_ = 0, height_ = 0;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace render
