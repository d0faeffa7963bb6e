#include "render/motion_blur.h"

#include <algorithm>

namespace render {

namespace {

const char* const vertex_source = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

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

GLuint color_texture(int width, int height) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

MotionBlur::MotionBlur(GlFlavour flavour) : program_(flavour, "motion blur", vertex_source, fragment_source) {
    glGenVertexArrays(1, &vertex_array_);
    u_current_ = program_.uniform("u_current");
    u_previous_ = program_.uniform("u_previous");
    u_amount_ = program_.uniform("u_amount");
}

MotionBlur::~MotionBlur() {
    release();
    glDeleteVertexArrays(1, &vertex_array_);
}

void MotionBlur::release() {
    glDeleteFramebuffers(1, &scene_framebuffer_);
    glDeleteTextures(1, &scene_color_);
    glDeleteRenderbuffers(1, &scene_depth_);
    glDeleteFramebuffers(2, history_framebuffer_);
    glDeleteTextures(2, history_color_);
    scene_framebuffer_ = scene_color_ = scene_depth_ = 0;
    history_framebuffer_[0] = history_framebuffer_[1] = history_color_[0] = history_color_[1] = 0;
    width_ = height_ = 0;
    history_valid_ = false;
}

void MotionBlur::resize(int width, int height) {
    release();
    width_ = width;
    height_ = height;
    scene_color_ = color_texture(width, height);
    glGenRenderbuffers(1, &scene_depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, scene_depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &scene_framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_depth_);
    glGenFramebuffers(2, history_framebuffer_);
    for (int i = 0; i < 2; ++i) {
        history_color_[i] = color_texture(width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, history_framebuffer_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, history_color_[i], 0);
    }
}

void MotionBlur::begin(engine::Vec2 size) {
    const int w = std::max(1, static_cast<int>(size.x));
    const int h = std::max(1, static_cast<int>(size.y));
    if (w != width_ || h != height_) resize(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_framebuffer_);
}

void MotionBlur::end(float amount, GLuint output) {
    const int next = 1 - latest_;
    glBindFramebuffer(GL_FRAMEBUFFER, history_framebuffer_[next]);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_color_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, history_color_[latest_]);
    glUniform1i(u_current_, 0);
    glUniform1i(u_previous_, 1);
    glUniform1f(u_amount_, history_valid_ ? std::clamp(amount, 0.0f, 0.95f) : 0.0f);
    glBindVertexArray(vertex_array_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    latest_ = next;
    history_valid_ = true;

    glBindFramebuffer(GL_READ_FRAMEBUFFER, history_framebuffer_[latest_]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, output);
}

}  // namespace render
