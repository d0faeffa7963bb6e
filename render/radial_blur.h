#pragma once
// Radial blur: the 3D view streaked along the lines to the centre of the
// screen, sharp in the middle and more smeared towards the edges, the rush of
// the bullet camera as it circles the bullet.

#include "render/shader_program.h"

namespace render {

class RadialBlur {
public:
    explicit RadialBlur(GlFlavour flavour);
    RadialBlur(const RadialBlur&) = delete;
    RadialBlur& operator=(const RadialBlur&) = delete;
    ~RadialBlur();

    bool valid() const { return program_.valid(); }
    // Draws `frame` over the whole bound framebuffer, streaked by `strength`
    // (0...1: at 1 a pixel at the edge is smeared over a fifth of its way to
    // the centre).
    void draw(GLuint frame, float strength);

private:
    ShaderProgram program_;
    GLuint vertex_array_ = 0;
    GLint u_frame_ = -1, u_reach_ = -1;
};

}  // namespace render
