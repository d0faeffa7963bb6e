/*
 * Paints the sky with one oversized triangle whose corners come from gl_VertexID, so there is no
 * vertex buffer. The vertex shader turns each corner into a world direction, and the fragment
 * shader colours a pixel by that direction's height and its angle to the sun. Depth writing is
 * switched back on after drawing, but the depth function, blending, culling and program stay as
 * set here.
 */
#include "render/sky_pass.h"

#include <glm/gtc/type_ptr.hpp>

namespace render {

namespace {

// One triangle that covers the screen; the direction of each pixel comes from
// the inverse of the camera's rotation and projection.
const char* const vertex_source = R"(
uniform mat4 u_inverse_view_projection;
out vec3 v_far;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // The far-plane point under this corner, before the divide: linear over
    // the screen, so the pixels' directions interpolate exactly.
    vec4 far_point = u_inverse_view_projection * vec4(p, 1.0, 1.0);
    v_far = far_point.xyz * sign(far_point.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Both gradients start from the horizon colour, so no seam shows at e = 0. Below it the ground
// takes over quickly: e = -0.05 is already 60% ground, and e = -1/12 all of it. The sun's
// direction is negated because it points away from the sun, and the max keeps log2 off zero and
// negative values.
const char* const fragment_source = R"(
in vec3 v_far;
out vec4 o_color;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
void main() {
    vec3 dir = normalize(v_far);
    float e = dir.y;
    vec3 sky = mix(u_horizon, u_zenith, pow(clamp(e, 0.0, 1.0), 0.6));
    vec3 below = mix(u_horizon, u_ground, clamp(-e * 12.0, 0.0, 1.0));
    vec3 color = e >= 0.0 ? sky : below;
    // The sun's disc and glow, x^900 and x^12 from one logarithm.
    float l = log2(max(dot(dir, -u_sun_direction), 1e-6));
    color += u_sun_color * (exp2(900.0 * l) * 1.5 + exp2(12.0 * l) * 0.18) * step(-0.02, e);
    o_color = vec4(color, 1.0);
}
)";

}  // namespace

SkyPass::SkyPass(GlFlavour flavour) : program_(flavour, "sky", vertex_source, fragment_source) {
    // Holds no attributes, but a core profile context refuses to draw without a bound vertex
    // array.
    glGenVertexArrays(1, &vertex_array_);
    u_inverse_view_projection_ = program_.uniform("u_inverse_view_projection");
    u_zenith_ = program_.uniform("u_zenith");
    u_horizon_ = program_.uniform("u_horizon");
    u_ground_ = program_.uniform("u_ground");
    u_sun_direction_ = program_.uniform("u_sun_direction");
    u_sun_color_ = program_.uniform("u_sun_color");
}

SkyPass::~SkyPass() {
    delete_vertex_arrays(1, &vertex_array_);
}

void SkyPass::draw(const engine::Camera& camera, const RenderSettings& settings, const SunLight& sun) {
    if (!valid()) return;
    // Rotation only: the sky is infinitely far away.
    engine::Mat4 view = camera.view_matrix();
    // The fourth column is the view's translation; resetting it leaves the rotation, so moving the
    // camera does not shift the sky.
    view[3] = engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const engine::Mat4 inverse = glm::inverse(camera.projection_matrix() * view);

    // Drawn after the opaque meshes on the far plane, so it only fills what they left.
    glEnable(GL_DEPTH_TEST);
    // The triangle has z = w, a depth of exactly 1.0, so GL_LESS would reject it even where the
    // buffer still holds 1.0.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_.id());
    glUniformMatrix4fv(u_inverse_view_projection_, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(u_zenith_, 1, glm::value_ptr(settings.zenith));
    glUniform3fv(u_horizon_, 1, glm::value_ptr(settings.horizon));
    glUniform3fv(u_ground_, 1, glm::value_ptr(settings.ground));
    glUniform3fv(u_sun_direction_, 1, glm::value_ptr(sun.direction));
    glUniform3fv(u_sun_color_, 1, glm::value_ptr(sun.color));
    glBindVertexArray(vertex_array_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // The mask also governs glClear: left off, a later depth clear would do nothing.
    glDepthMask(GL_TRUE);
}

}  // namespace render
