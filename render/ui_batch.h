#pragma once
// Collects the flat, screen-space triangles of the interface (panels, sprites,
// text) for one frame and draws them in order with as few draw calls as the
// changes of texture allow. Positions are screen pixels, origin top left, y down.

#include <vector>

#include "engine/math/math.h"
#include "engine/ui/color.h"
#include "engine/ui/rect.h"
#include "render/shader_program.h"

namespace render {

// How a triangle's texture is read.
enum class UiFill { solid, texture, distance_field };

struct UiVertex {
    engine::Vec2 position;
    engine::Vec2 uv;
    engine::Vec4 color;
};

class UiBatch {
public:
    explicit UiBatch(GlFlavour flavour);
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;
    ~UiBatch();

    bool valid() const { return program_.valid(); }

    void rect(const engine::Rect& r, engine::Color color);
    // The outline of `r`, `thickness` pixels wide, inside it.
    void frame(const engine::Rect& r, float thickness, engine::Color color);
    void textured(const engine::Rect& r, engine::Vec2 uv_min, engine::Vec2 uv_max, engine::Color color, GLuint texture,
                  UiFill fill);
    // Three vertices per triangle.
    void triangles(const std::vector<UiVertex>& vertices, GLuint texture, UiFill fill);

    // Draws everything added since the last flush over the bound framebuffer.
    void flush(engine::Vec2 screen_size);

private:
    struct Command {
        GLuint texture;
        UiFill fill;
        GLsizei first;
        GLsizei count;
    };
    Command& command_for(GLuint texture, UiFill fill);

    ShaderProgram program_;
    GLuint vertex_array_ = 0;
    GLuint vertex_buffer_ = 0;
    GLint u_screen_size_ = -1, u_fill_ = -1, u_texture_ = -1;
    std::vector<UiVertex> vertices_;
    std::vector<Command> commands_;
};

inline engine::Vec4 to_vec4(engine::Color c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace render
