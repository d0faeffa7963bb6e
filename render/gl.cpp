#include "render/gl.h"

#include <string>

#include "engine/core/log.h"

namespace render {

const char* shader_preamble(GlFlavour flavour) {
    // GLSL ES has no default float precision in the fragment stage: every
    // shader gets one for each type here. ES 3.0 GPUs all have highp in both
    // stages (the sky's sun needs its range); the textures are 8 bits a channel.
    return flavour == GlFlavour::es3 ? "#version 300 es\n"
                                       "precision highp float;\n"
                                       "precision highp int;\n"
                                       "precision mediump sampler2D;\n"
                                     : "#version 330 core\n";
}

bool report_gl_errors(const char* where) {
    bool any = false;
    // Bounded: a lost context can report errors forever.
    for (int i = 0; i < 8; ++i) {
        // Each call returns and clears one error, hence the loop.
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        any = true;
        engine::log::error("GL error 0x" + std::to_string(e) + " in " + std::string(where));
    }
    return any;
}

namespace {
int contexts_gone = 0;
}  // namespace

ContextGone::ContextGone() { ++contexts_gone; }
ContextGone::~ContextGone() { --contexts_gone; }

void delete_buffers(GLsizei count, const GLuint* names) {
    if (contexts_gone == 0) glDeleteBuffers(count, names);
}
void delete_vertex_arrays(GLsizei count, const GLuint* names) {
    if (contexts_gone == 0) glDeleteVertexArrays(count, names);
}
void delete_textures(GLsizei count, const GLuint* names) {
    if (contexts_gone == 0) glDeleteTextures(count, names);
}
void delete_framebuffers(GLsizei count, const GLuint* names) {
    if (contexts_gone == 0) glDeleteFramebuffers(count, names);
}
void delete_renderbuffers(GLsizei count, const GLuint* names) {
    if (contexts_gone == 0) glDeleteRenderbuffers(count, names);
}
void delete_program(GLuint program) {
    if (contexts_gone == 0) glDeleteProgram(program);
}
void delete_shader(GLuint shader) {
    if (contexts_gone == 0) glDeleteShader(shader);
}

}  // namespace render
