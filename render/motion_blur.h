#pragma once
// Motion blur by accumulation: while a camera's blur is on, each frame of the
// 3D view is blended with the blurred frame before it, so fast motion (the
// bullet camera) leaves a trail.

#include "render/shader_program.h"

namespace render {

class MotionBlur {
public:
    explicit MotionBlur(GlFlavour flavour);
    MotionBlur(const MotionBlur&) = delete;
    MotionBlur& operator=(const MotionBlur&) = delete;
    ~MotionBlur();

    bool valid() const { return program_.valid(); }
    // Blends `frame` (a texture of width x height) with the accumulated
    // frames, `amount` of the old (0...1); the result is in texture() and
    // framebuffer() until the next call.
    void accumulate(GLuint frame, int width, int height, float amount);
    GLuint texture() const { return history_color_[latest_]; }
    GLuint framebuffer() const { return history_framebuffer_[latest_]; }
    // Forgets the accumulated frame: the next blur starts sharp.
    void reset() { history_valid_ = false; }

private:
    void resize(int width, int height);
    void release();

    ShaderProgram program_;
    GLuint vertex_array_ = 0;
    GLint u_current_ = -1, u_previous_ = -1, u_amount_ = -1;
    int width_ = 0, height_ = 0;
    GLuint history_framebuffer_[2] = {0, 0};
    GLuint history_color_[2] = {0, 0};
    int latest_ = 0;
    bool history_valid_ = false;
};

}  // namespace render
