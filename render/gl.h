#pragma once
// The one place the renderer includes OpenGL ES 3.0 from. The same calls serve
// a desktop GL 3.3 core context (the desktop's second path); only the shader
// header line differs between the two.

#include <GLES3/gl3.h>

#include <string>

namespace render {

enum class GlFlavour { es3, core33 };

// The first line(s) every shader starts with on that flavour.
const char* shader_preamble(GlFlavour flavour);

// Logs and clears pending GL errors, naming `where`; returns whether there were any.
bool report_gl_errors(const char* where);

}  // namespace render
