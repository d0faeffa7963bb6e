/*
 * Keeps a colour texture and a depth renderbuffer behind one framebuffer and remakes all three
 * together when the requested size changes. begin() leaves that framebuffer bound with the
 * viewport covering it, but clears nothing, so earlier contents stay until the caller clears or
 * draws over them.
 */
#include "render/offscreen_target.h"

#include <algorithm>

namespace render {

GLuint make_color_texture(int width, int height) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, and the default minifying filter expects mipmaps, without
    // which sampling would not work.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

OffscreenTarget::~OffscreenTarget() { release(); }

void OffscreenTarget::release() {
    delete_framebuffers(1, &framebuffer_);
    delete_textures(1, &color_);
    delete_renderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

void OffscreenTarget::begin(engine::Vec2 size) {
    // Fractions are cut off before the comparison, so 800.2 and 800.9 share one target; a size
    // below 1 becomes 1, which keeps the storage from being empty.
    const int w = std::max(1, static_cast<int>(size.x));
    const int h = std::max(1, static_cast<int>(size.y));
    if (w != width_ || h != height_) {
        release();
        width_ = w;
        height_ = h;
        color_ = make_color_texture(w, h);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

}  // namespace render
