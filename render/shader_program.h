#pragma once
// A linked GL program built from a vertex and a fragment source, with its
// uniform locations looked up once by name.

#include <string>
#include <unordered_map>

#include "render/gl.h"

namespace render {

class ShaderProgram {
public:
    ShaderProgram() = default;
    // Compiles and links; on failure logs the compiler's words under `name` and stays invalid.
    ShaderProgram(GlFlavour flavour, const std::string& name, const char* vertex_source, const char* fragment_source);
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ~ShaderProgram();

    bool valid() const { return program_ != 0; }
    GLuint id() const { return program_; }
    // -1 (ignored by glUniform*) for a uniform the program does not use.
    GLint uniform(const char* name);

private:
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace render
