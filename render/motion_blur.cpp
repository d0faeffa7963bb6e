/*
 * Blends each new frame with the result of the blend before it, in a shader pass that covers the
 * whole target. Two textures take turns: the latest result is read while the other is written,
 * then they swap roles. The pair is made on the first accumulate() and again when the frame size
 * changes, and either way the trail starts afresh.
 */
#include "render/motion_blur.h"

#include <algorithm>

#include "render/fullscreen_pass.h"
#include "render/offscreen_target.h"

namespace render {

namespace {

const char* const fragment_source = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_current;
uniform sampler2D u_previous;
uniform float u_amount;
void main() {
    o_color = vec4(mix(texture(u_current, v_uv).rgb, texture(u_previous, v_uv).rgb, u_amount), 1.0);
}
)";

}  // namespace

MotionBlur::MotionBlur(GlFlavour flavour)
    : program_(flavour, "motion blur", fullscreen_vertex_source, fragment_source) {
    glGenVertexArrays(1, &vertex_array_);
    u_current_ = program_.uniform("u_current");
    u_previous_ = program_.uniform("u_previous");
    u_amount_ = program_.uniform("u_amount");
}

MotionBlur::~MotionBlur() {
    release();
    delete_vertex_arrays(1, &vertex_array_);
}

// The zeroed size matches no real frame, so the next accumulate() makes the pair again.
void MotionBlur::release() {
    delete_framebuffers(2, history_framebuffer_);
    delete_textures(2, history_color_);
    history_framebuffer_[0] = history_framebuffer_[1] = history_color_[0] = history_color_[1] = 0;
    width_ = height_ = 0;
    history_valid_ = false;
}

void MotionBlur::resize(int width, int height) {
    release();
    width_ = width;
    height_ = height;
    glGenFramebuffers(2, history_framebuffer_);
    for (int i = 0; i < 2; ++i) {
        history_color_[i] = make_color_texture(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, history_framebuffer_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, history_color_[i], 0);
    }
}

void MotionBlur::accumulate(GLuint frame, int width, int height, float amount) {
    if (width != width_ || height != height_) resize(width, height);
    // Flips 0 to 1 and back, since a texture must not be sampled while it is being drawn into.
    const int next = 1 - latest_;
    glBindFramebuffer(GL_FRAMEBUFFER, history_framebuffer_[next]);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, history_color_[latest_]);
    glUniform1i(u_current_, 0);
    glUniform1i(u_previous_, 1);
    // At 0.9 a frame weighs 0.1 when new, then 0.09, then 0.081. The cap keeps a twentieth of the
    // new frame coming in; without valid history, 0 ignores the old texture, whose contents may be
    // undefined.
    glUniform1f(u_amount_, history_valid_ ? std::clamp(amount, 0.0f, 0.95f) : 0.0f);
    glBindVertexArray(vertex_array_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    latest_ = next;
    history_valid_ = true;
}

}  // namespace render
