/*
 * Gathers the visible particles of the emitters into CPU arrays, sorts them by depth along the
 * camera's view and uploads them as one instance buffer. The vertex shader then builds a
 * four-cornered strip for each instance, and the fragment shader rounds and softens it. The
 * constructor fixes the buffer layout that draw() fills, so Instance, the attribute setup and the
 * shader's inputs must change together.
 */
#include "render/particle_pass.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/object.h"
#include "engine/render/particle_emitter.h"

namespace render {
namespace {

// The left corners sit at the tail and the right ones at the head, each pushed outwards by half
// the width. A particle 2 wide whose streak spans 3 across the view thus gets a quad 5 long and 2
// wide. When both ends coincide on screen, the fixed direction avoids dividing by zero.
const char* const vertex_source = R"(
layout(location = 0) in vec4 a_center_size;
layout(location = 1) in vec4 a_tail;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec3 u_camera_position;
uniform vec3 u_fog_color;
uniform float u_fog_density;
out vec2 v_corner;
out vec4 v_color;
void main() {
    // The quad's corners from the vertex number (a strip of four).
    vec2 corner = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
    float half_size = 0.5 * a_center_size.w;
    vec3 head = (u_view * vec4(a_center_size.xyz, 1.0)).xyz;
    vec3 tail = (u_view * vec4(a_center_size.xyz + a_tail.xyz, 1.0)).xyz;
    // In the view plane: from the tail end to the head, and across. Without
    // a streak both ends are one point and the quad is a square facing the camera.
    vec2 along = head.xy - tail.xy;
    float len = length(along);
    vec2 dir = len > 1e-6 ? along / len : vec2(1.0, 0.0);
    vec2 side = vec2(-dir.y, dir.x);
    vec3 end = corner.x < 0.0 ? tail : head;
    vec3 p = end + vec3(dir * (corner.x * half_size) + side * (corner.y * half_size), 0.0);
    gl_Position = u_projection * vec4(p, 1.0);
    v_corner = corner;

    float d = length(a_center_size.xyz - u_camera_position) * u_fog_density;
    float clear_air = exp(-d * d);
    float a = a_color.a;
    // Premultiplied: a dusty particle fades into the fog colour, a glowing one just fades.
    if (a_tail.w > 0.5)
        v_color = vec4(a_color.rgb * a * clear_air, 0.0);
    else
        v_color = vec4(mix(u_fog_color, a_color.rgb, clear_air) * a, a);
}
)";

// Cuts the quad to the disc inside it, or an ellipse for a streak. Halfway out r2 is 0.25 and the
// factor 0.5625; it scales alpha along with the colour because the colour is already
// premultiplied.
const char* const fragment_source = R"(
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
    float r2 = dot(v_corner, v_corner);
    if (r2 >= 1.0) discard;
    float soft = 1.0 - r2;
    o_color = v_color * (soft * soft);
}
)";

}  // namespace

ParticlePass::ParticlePass(GlFlavour flavour) : program_(flavour, "particles", vertex_source, fragment_source) {
    u_view_ = program_.uniform("u_view");
    u_projection_ = program_.uniform("u_projection");
    u_camera_position_ = program_.uniform("u_camera_position");
    u_fog_color_ = program_.uniform("u_fog_color");
    u_fog_density_ = program_.uniform("u_fog_density");
    glGenVertexArrays(1, &vertex_array_);
    glGenBuffers(1, &instance_buffer_);
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    // Three vec4s in the order of Instance's members, at offsets 0, 16 and 32. The divisor of 1
    // moves to the next record once per particle instead of once per corner.
    for (GLuint k = 0; k < 3; ++k) {
        glEnableVertexAttribArray(k);
        glVertexAttribPointer(k, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(k * sizeof(engine::Vec4)));
        glVertexAttribDivisor(k, 1);
    }
    // The vertex array remembers which buffer its attributes read, so draw() binds the buffer only
    // to refill it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

ParticlePass::~ParticlePass() {
    delete_buffers(1, &instance_buffer_);
    delete_vertex_arrays(1, &vertex_array_);
}

int ParticlePass::draw(const engine::Camera& camera, const engine::ParticleSystem& particles,
                       const RenderSettings& settings) {
    if (!valid()) return 0;
    const engine::Vec3 eye = camera.transform().position();
    const engine::Vec3 forward = camera.transform().forward();
    // Clearing keeps the capacity, so later frames reuse the memory.
    gathered_.clear();
    order_.clear();
    for (const auto& handle : particles.emitters()) {
        const engine::ParticleEmitter* emitter = handle.get();
        if (!emitter || !emitter->is_active_and_enabled() || !camera.draws_layer(emitter->object().layer())) continue;
        const float additive = emitter->blend == engine::ParticleBlend::additive ? 1.0f : 0.0f;
        for (const engine::Particle& p : emitter->particles()) {
            const engine::Vec3 at = emitter->world_position(p);
            const float size = emitter->size_of(p);
            // Distance along the view direction, not straight to the eye: negative means behind
            // the camera.
            const float depth = glm::dot(at - eye, forward);
            // The margin of one full width keeps a particle whose centre is just outside the range
            // but whose disc still reaches in. With the near plane at 0.1 and a width of 0.4,
            // depths down to -0.3 pass.
            if (depth < camera.near_clip - size || depth > camera.far_clip + size) continue;
            const engine::Vec4 color = emitter->color_of(p);
            if (color.w <= 0.0f || size <= 0.0f) continue;
            // The index is taken before the push below, so it names the record about to be added.
            order_.push_back({depth, static_cast<std::uint32_t>(gathered_.size())});
            gathered_.push_back({engine::Vec4(at, size), engine::Vec4(emitter->world_streak(p), additive), color});
        }
    }
    if (gathered_.empty()) return 0;
    // Back to front, so that each alpha-blended particle covers the ones behind it.
    std::sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) { return a.depth > b.depth; });
    // Only the small depth and index pairs were sorted; the larger records are now copied once
    // each into draw order.
    sorted_.clear();
    for (const Ordered& o : order_) sorted_.push_back(gathered_[o.index]);

    glUseProgram(program_.id());
    glUniformMatrix4fv(u_view_, 1, GL_FALSE, glm::value_ptr(camera.view_matrix()));
    glUniformMatrix4fv(u_projection_, 1, GL_FALSE, glm::value_ptr(camera.projection_matrix()));
    glUniform3fv(u_camera_position_, 1, glm::value_ptr(eye));
    glUniform3fv(u_fog_color_, 1, glm::value_ptr(settings.horizon));
    glUniform1f(u_fog_density_, settings.fog_density);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sorted_.size() * sizeof(Instance)), sorted_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Particles are still hidden by nearer geometry, but must not hide one another through the
    // depth buffer, as their soft edges would cut holes in what is drawn later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source factor is one because the shader has already multiplied by alpha. An additive
    // particle's alpha of 0 leaves the background whole and adds to it.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vertex_array_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(sorted_.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth writes have to come back on, since the mask also blocks clearing the depth buffer.
    // Face culling stays off and the depth test on for whatever is drawn next.
    glDepthMask(GL_TRUE);
    return static_cast<int>(sorted_.size());
}

}  // namespace render
