#pragma once
// Motion blur by accumulation: while a camera's blur is on, the 3D view is
// drawn off screen, blended with the previous blurred frame and copied to the
// screen, so fast motion (the bullet camera) leaves a trail.

#include "engine/math/math.h"
#include "render/shader_program.h"

namespace render {

class MotionBlur {
public:
    explicit MotionBlur(GlFlavour flavour);
    MotionBlur(const MotionBlur&) = delete;
    MotionBlur& operator=(const MotionBlur&) = delete;
    ~MotionBlur();

    bool valid() const { return program_.valid(); }
    // Binds the off-screen target for this frame's 3D drawing.
    void begin(engine::Vec2 size);
    // Blends the frame drawn since begin() with the accumulated one (`amount`
    // of the old, 0...1) and copies the result into `output`.
    void end(float amount, GLuint output);
    // Forgets the accumulated frame: the next blur starts sharp.
    void reset() { history_valid_ = false; }

private:
    void resize(int width, int height);
    void release();

    ShaderProgram program_;
    GLuint vertex_array_ = 0;
    GLint u_current_ = -1, u_previous_ = -1, u_amount_ = -1;
    int width_ = 0, height_ = 0;
    GLuint scene_framebuffer_ = 0, scene_color_ = 0, scene_depth_ = 0;
    GLuint history_framebuffer_[2] = {0, 0};
    GLuint history_color_[2] = {0, 0};
    int latest_ = 0;
    bool history_valid_ = false;
};

}  // namespace render
