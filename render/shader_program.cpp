/*
 * Builds a GL program from two sources and owns its id, 0 standing for no program. Both stages are
 * compiled before either result is tested, so one attempt logs the errors of both, and linking
 * follows only when both succeeded. A move leaves 0 behind, so two objects never delete the same
 * program. Uniform locations are asked of GL on first use and travel with the program.
 */
#include "render/shader_program.h"

#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace render {

namespace {

std::string info_log(GLuint object, bool is_program) {
    GLint length = 0;
    if (is_program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing null and is 0 without a log; the buffer then still holds one
    // null, which gives an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (is_program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint compile(GLenum stage, GlFlavour flavour, const std::string& name, const char* source) {
    const GLuint shader = glCreateShader(stage);
    // GL joins the strings in order, so the preamble's declarations hold for the source after it.
    const char* parts[] = {shader_preamble(flavour), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        engine::log::error("Shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                           ") does not compile: " + info_log(shader, false));
        delete_shader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(GlFlavour flavour, const std::string& name, const char* vertex_source,
                             const char* fragment_source) {
    const GLuint vs = compile(GL_VERTEX_SHADER, flavour, name, vertex_source);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, flavour, name, fragment_source);
    if (vs && fs) {
        const GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok == GL_TRUE)
            program_ = program;
        else {
            engine::log::error("Shader '" + name + "' does not link: " + info_log(program, true));
            delete_program(program);
        }
    }
    // A linked program runs without its shader objects. The tests also free the stage that
    // compiled when the other did not.
    if (vs) delete_shader(vs);
    if (fs) delete_shader(fs);
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : program_(std::exchange(other.program_, 0)), uniforms_(std::move(other.uniforms_)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    // Without this test a self-move would delete the program it is meant to keep.
    if (this != &other) {
        if (program_) delete_program(program_);
        program_ = std::exchange(other.program_, 0);
        uniforms_ = std::move(other.uniforms_);
    }
    return *this;
}

ShaderProgram::~ShaderProgram() {
    if (program_) delete_program(program_);
}

GLint ShaderProgram::uniform(const char* name) {
    if (!program_) return -1;
    auto it = uniforms_.find(name);
    // A location of -1 is kept too, so an unused name is asked for once. Each call still builds a
    // string for the lookup.
    if (it == uniforms_.end()) it = uniforms_.emplace(name, glGetUniformLocation(program_, name)).first;
    return it->second;
}

}  // namespace render
