/*
 * Collects interface triangles in one vertex list, with a second list of commands naming the
 * texture, fill and vertex range of each run. Plain rectangles and frames go through textured(),
 * ready-made geometry through triangles(), and both ask command_for() for the run to extend, so
 * neighbours with the same state share a draw call. flush() uploads the vertices once, replays the
 * commands in the order they were added and empties both lists. Depth testing is off then, so what
 * was added later paints over what came earlier.
 */
#include "render/ui_batch.h"

#include <algorithm>
#include <cstddef>

namespace render {

namespace {

// Turns pixels into clip space and flips y. On a 1280 by 720 screen, pixel (0, 0) lands at (-1,
// 1), (640, 180) at (0, 0.5) and (1280, 720) at (1, -1).
const char* const vertex_source = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen_size;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen_size.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen_size.y * 2.0,
                       0.0, 1.0);
}
)";

// The values of u_fill are the UiFill enumerators in their declared order, because flush() casts
// the enum to an int; reordering the enum means changing these branches. The lower bound on w
// keeps the two smoothstep edges apart where d is flat, as equal edges give an undefined result.
const char* const fragment_source = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform int u_fill;
uniform sampler2D u_texture;
void main() {
    if (u_fill == 0) {
        o_color = v_color;
    } else if (u_fill == 1) {
        o_color = texture(u_texture, v_uv) * v_color;
    } else {
        // Glyphs are signed distance fields: 0.5 is the outline, sharp at any size.
        float d = texture(u_texture, v_uv).r;
        float w = clamp(fwidth(d) * 0.75, 0.004, 0.25);
        o_color = vec4(v_color.rgb, v_color.a * smoothstep(0.5 - w, 0.5 + w, d));
    }
}
)";

}  // namespace

UiBatch::UiBatch(GlFlavour flavour) : program_(flavour, "interface", vertex_source, fragment_source) {
    u_screen_size_ = program_.uniform("u_screen_size");
    u_fill_ = program_.uniform("u_fill");
    u_texture_ = program_.uniform("u_texture");
    glGenVertexArrays(1, &vertex_array_);
    glGenBuffers(1, &vertex_buffer_);
    glBindVertexArray(vertex_array_);
    // The buffer has to be bound before the attributes are described: glVertexAttribPointer
    // records in the vertex array whichever buffer is bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    auto attribute = [&](GLuint index, GLint components, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    // Locations and component counts match the layout lines of the vertex shader.
    attribute(0, 2, offsetof(UiVertex, position));
    attribute(1, 2, offsetof(UiVertex, uv));
    attribute(2, 4, offsetof(UiVertex, color));
    glBindVertexArray(0);
}

UiBatch::~UiBatch() {
    delete_buffers(1, &vertex_buffer_);
    delete_vertex_arrays(1, &vertex_array_);
}

// Call this before appending vertices, since a new run starts at the current end of the list. The
// reference lasts only until another command is pushed.
UiBatch::Command& UiBatch::command_for(GLuint texture, UiFill fill) {
    // Solid runs merge whatever their texture, because the shader does not sample it for them.
    const bool same = !commands_.empty() &&
                      (commands_.back().fill == fill && (fill == UiFill::solid || commands_.back().texture == texture));
    if (!same) commands_.push_back({texture, fill, static_cast<GLsizei>(vertices_.size()), 0});
    return commands_.back();
}

void UiBatch::rect(const engine::Rect& r, engine::Color color) {
    textured(r, {0.0f, 0.0f}, {1.0f, 1.0f}, color, 0, UiFill::solid);
}

void UiBatch::frame(const engine::Rect& r, float thickness, engine::Color color) {
    // Capped at half the shorter side so that opposite strips never overlap. A 20 by 10 rectangle
    // with thickness 8 gets t = 5: two 20 by 5 strips fill it, and the side strips have no height
    // and are dropped by textured().
    const float t = std::min(thickness, std::min(r.width, r.height) * 0.5f);
    rect({r.x, r.y, r.width, t}, color);
    rect({r.x, r.y + r.height - t, r.width, t}, color);
    // The sides fit between the top and bottom strips, so a translucent frame does not blend its
    // corners twice.
    rect({r.x, r.y + t, t, r.height - 2.0f * t}, color);
    rect({r.x + r.width - t, r.y + t, t, r.height - 2.0f * t}, color);
}

void UiBatch::textured(const engine::Rect& r, engine::Vec2 uv_min, engine::Vec2 uv_max, engine::Color color,
                       GLuint texture, UiFill fill) {
    // Callers lean on this check: empty strips and bands may be passed in and add neither vertices
    // nor a command.
    if (r.width <= 0.0f || r.height <= 0.0f || color.a <= 0.0f) return;
    Command& c = command_for(texture, fill);
    const engine::Vec4 col = to_vec4(color);
    const UiVertex tl{{r.x, r.y}, uv_min, col};
    const UiVertex tr{{r.x + r.width, r.y}, {uv_max.x, uv_min.y}, col};
    const UiVertex bl{{r.x, r.y + r.height}, {uv_min.x, uv_max.y}, col};
    const UiVertex br{{r.x + r.width, r.y + r.height}, uv_max, col};
    vertices_.insert(vertices_.end(), {tl, bl, tr, tr, bl, br});
    c.count += 6;
}

void UiBatch::triangles(const std::vector<UiVertex>& vertices, GLuint texture, UiFill fill) {
    if (vertices.empty()) return;
    Command& c = command_for(texture, fill);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    c.count += static_cast<GLsizei>(vertices.size());
}

void UiBatch::flush(engine::Vec2 screen_size) {
    // Without a working program the queued geometry is still dropped, or the lists would grow from
    // frame to frame.
    if (!valid() || vertices_.empty()) {
        vertices_.clear();
        commands_.clear();
        return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that drawing over an opaque framebuffer keeps it opaque.
    // At source alpha 0.5 over 1 the result is 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.25 +
    // 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform2f(u_screen_size_, screen_size.x, screen_size.y);
    glUniform1i(u_texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    for (const Command& c : commands_) {
        if (c.count == 0) continue;
        glUniform1i(u_fill_, static_cast<GLint>(c.fill));
        glBindTexture(GL_TEXTURE_2D, c.texture);
        glDrawArrays(GL_TRIANGLES, c.first, c.count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    vertices_.clear();
    commands_.clear();
}

}  // namespace render
