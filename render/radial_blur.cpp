#include "render/radial_blur.h"

#include <algorithm>

#include "render/fullscreen_pass.h"

namespace render {

namespace {

// Eight bilinear taps from the pixel toward the centre: few enough for a
// software rasterizer at 720p, smooth enough at the streaks' lengths.
const char* const fragment_source = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_frame;
uniform float u_reach;
void main() {
    vec2 to_centre = (vec2(0.5) - v_uv) * (u_reach / 7.0);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 8; ++i) sum += texture(u_frame, v_uv + to_centre * float(i)).rgb;
    o_color = vec4(sum * 0.125, 1.0);
}
)";

// The share of the way to the centre the streak covers at strength 1.
constexpr float full_reach = 0.2f;

}  // namespace

RadialBlur::RadialBlur(GlFlavour flavour)
    : program_(flavour, "radial blur", fullscreen_vertex_source, fragment_source) {
    glGenVertexArrays(1, &vertex_array_);
    u_frame_ = program_.uniform("u_frame");
    u_reach_ = program_.uniform("u_reach");
}

RadialBlur::~RadialBlur() { delete_vertex_arrays(1, &vertex_array_); }

void RadialBlur::draw(GLuint frame, float strength) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame);
    glUniform1i(u_frame_, 0);
    glUniform1f(u_reach_, std::clamp(strength, 0.0f, 1.0f) * full_reach);
    glBindVertexArray(vertex_array_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace render
