#pragma once
// The one place the renderer includes OpenGL ES 3.0 from. The renderer keeps
// to core OpenGL ES 3.0 (what every phone GPU of that level has): no
// extension, no format beyond ES 3.0's own (8-bit colour targets, 24-bit
// depth), precision stated in every shader. The same calls serve a desktop GL
// 3.3 core context (the desktop's second path); only the shader header lines
// differ between the two.

#include <GLES3/gl3.h>

#include <string>

namespace render {

enum class GlFlavour { es3, core33 };

// The lines every shader starts with on that flavour: the version, and on ES
// the precision of floats, ints and samplers.
const char* shader_preamble(GlFlavour flavour);

// Logs and clears pending GL errors, naming `where`; returns whether there were any.
bool report_gl_errors(const char* where);

// Deleting GL objects. While the context they lived in is gone (a phone drops
// it when the game goes to the background), the names are only forgotten:
// the context took its objects along, and the same names may mean something
// else in the next one.
void delete_buffers(GLsizei count, const GLuint* names);
void delete_vertex_arrays(GLsizei count, const GLuint* names);
void delete_textures(GLsizei count, const GLuint* names);
void delete_framebuffers(GLsizei count, const GLuint* names);
void delete_renderbuffers(GLsizei count, const GLuint* names);
void delete_program(GLuint program);
void delete_shader(GLuint shader);

// For as long as it lives, the current context counts as gone.
class ContextGone {
public:
    ContextGone();
    ~ContextGone();
    ContextGone(const ContextGone&) = delete;
    ContextGone& operator=(const ContextGone&) = delete;
};

}  // namespace render
