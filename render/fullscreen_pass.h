#pragma once
// The vertex stage the screen effects share: one triangle that covers the
// view, drawn from its vertex numbers alone, handing the fragment stage the
// view's texture coordinate as v_uv.

namespace render {

inline constexpr const char* fullscreen_vertex_source = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

}  // namespace render
