// Says what OpenGL ES context the game's window gets here: its version and
// shading language, every extension it offers (one "extension: NAME" line
// each) and the limits the renderer leans on. With --extensions it prints
// the extension names alone, one a line. The ES 3.0 tests use it to take
// every extension away and to check that none is left.

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/window.h"

int main(int argc, char** argv) {
    const bool names_only = argc > 1 && std::strcmp(argv[1], "--extensions") == 0;
    std::string why_not;
    const auto window = app::Window::open("gl info", 64, 64, false, why_not);
    if (!window) {
        std::fprintf(stderr, "gl_info: no window: %s\n", why_not.c_str());
        return 1;
    }
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    if (names_only) {
        for (GLint i = 0; i < count; ++i)
            std::printf("%s\n", reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))));
        return 0;
    }
    std::printf("version: %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    std::printf("shading language: %s\n", reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)));
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    for (const auto& [name, limit] : {std::pair{"max texture size", GL_MAX_TEXTURE_SIZE},
                                      std::pair{"max renderbuffer size", GL_MAX_RENDERBUFFER_SIZE},
                                      std::pair{"max vertex attributes", GL_MAX_VERTEX_ATTRIBS}}) {
        GLint value = 0;
        glGetIntegerv(limit, &value);
        std::printf("%s: %d\n", name, value);
    }
    for (GLint i = 0; i < count; ++i)
        std::printf("extension: %s\n",
                    reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i))));
    return 0;
}
