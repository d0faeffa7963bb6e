#include "render/scene_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

#include <glm/gtc/type_ptr.hpp>

namespace render {

namespace {

const char* const vertex_source = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
// Per instance: the columns of the model matrix and of the normal matrix.
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec4 a_normal0;
layout(location = 9) in vec4 a_normal1;
layout(location = 10) in vec4 a_normal2;
uniform mat4 u_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
void main() {
    vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = mat3(a_normal0.xyz, a_normal1.xyz, a_normal2.xyz) * a_normal;
    v_color = a_color;
    gl_Position = u_view_projection * world;
}
)";

const char* const fragment_source = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
out vec4 o_color;
uniform vec4 u_base_color;
uniform float u_emissive;
uniform bool u_unlit;
uniform vec3 u_camera_position;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_sky_ambient;
uniform vec3 u_ground_ambient;
uniform vec3 u_fog_color;
uniform float u_fog_density;
void main() {
    vec4 albedo = v_color * u_base_color;
    vec3 color = albedo.rgb;
    if (!u_unlit) {
        vec3 n = normalize(v_normal);
        // Double-sided cards light their back like their front.
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -u_sun_direction), 0.0);
        vec3 ambient = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5);
        color = albedo.rgb * (ambient + u_sun_color * diffuse);
    }
    color += albedo.rgb * u_emissive;
    // Unlit things (a sky dome, a muzzle flash) carry their own colour at any distance.
    if (!u_unlit) {
        float d = length(v_world - u_camera_position) * u_fog_density;
        color = mix(u_fog_color, color, exp(-d * d));
    }
    o_color = vec4(color, albedo.a);
}
)";

using Plane = engine::Vec4;

// Meshes whose bounding sphere would have a smaller radius on screen, in
// pixels, are skipped: far pebbles and bushes cost vertex work and show nothing.
constexpr float min_pixel_radius = 1.0f;

// The six planes of the view volume, pointing inwards (GL clip space, -w...w).
std::array<Plane, 6> frustum_planes(const engine::Mat4& m) {
    const engine::Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const engine::Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const engine::Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const engine::Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<Plane, 6> planes{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Plane& p : planes) p /= glm::length(engine::Vec3(p));
    return planes;
}

bool sphere_visible(const std::array<Plane, 6>& planes, engine::Vec3 center, float radius) {
    return std::all_of(planes.begin(), planes.end(),
                       [&](const Plane& p) { return glm::dot(engine::Vec3(p), center) + p.w >= -radius; });
}

float largest_scale(const engine::Mat4& m) {
    return std::sqrt(
        std::max({glm::dot(engine::Vec3(m[0]), engine::Vec3(m[0])), glm::dot(engine::Vec3(m[1]), engine::Vec3(m[1])),
                  glm::dot(engine::Vec3(m[2]), engine::Vec3(m[2]))}));
}

auto batch_key(const engine::Material& m) {
    return std::make_tuple(m.base_color.x, m.base_color.y, m.base_color.z, m.base_color.w, m.emissive, m.unlit,
                           m.double_sided);
}

}  // namespace

ScenePass::ScenePass(GlFlavour flavour) : program_(flavour, "lit mesh", vertex_source, fragment_source) {
    glGenBuffers(1, &instance_buffer_);
    u_view_projection_ = program_.uniform("u_view_projection");
    u_base_color_ = program_.uniform("u_base_color");
    u_emissive_ = program_.uniform("u_emissive");
    u_unlit_ = program_.uniform("u_unlit");
    u_camera_position_ = program_.uniform("u_camera_position");
    u_sun_direction_ = program_.uniform("u_sun_direction");
    u_sun_color_ = program_.uniform("u_sun_color");
    u_sky_ambient_ = program_.uniform("u_sky_ambient");
    u_ground_ambient_ = program_.uniform("u_ground_ambient");
    u_fog_color_ = program_.uniform("u_fog_color");
    u_fog_density_ = program_.uniform("u_fog_density");
}

ScenePass::~ScenePass() {
    glDeleteBuffers(1, &instance_buffer_);
}

void ScenePass::collect(const engine::World& world) {
    items_.clear();
    auto gather = [&](const engine::Scene& scene) {
        scene.for_each_object([&](engine::Object& o) {
            const auto renderers = o.get_components<engine::MeshRenderer>();
            if (renderers.empty()) return;
            const engine::Mat4 model = o.transform().local_to_world();
            // A mirroring scale turns the clockwise faces round.
            const bool mirrored = glm::determinant(engine::Mat3(model)) < 0.0f;
            for (const engine::MeshRenderer* r : renderers)
                if (r->mesh && r->is_active_and_enabled()) items_.push_back({r, model, o.layer(), mirrored});
        });
    };
    gather(world.scene());
    gather(world.persistent_scene());
}

void ScenePass::set_frame_uniforms(const engine::Mat4& view_projection, engine::Vec3 eye,
                                   const RenderSettings& settings, const SunLight& sun) {
    glUseProgram(program_.id());
    glUniformMatrix4fv(u_view_projection_, 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniform3fv(u_camera_position_, 1, glm::value_ptr(eye));
    glUniform3fv(u_sun_direction_, 1, glm::value_ptr(sun.direction));
    glUniform3fv(u_sun_color_, 1, glm::value_ptr(sun.color));
    glUniform3fv(u_sky_ambient_, 1, glm::value_ptr(settings.sky_ambient));
    glUniform3fv(u_ground_ambient_, 1, glm::value_ptr(settings.ground_ambient));
    glUniform3fv(u_fog_color_, 1, glm::value_ptr(settings.horizon));
    glUniform1f(u_fog_density_, settings.fog_density);
}

int ScenePass::draw(const engine::Camera& camera, const RenderSettings& settings, const SunLight& sun,
                    MeshCache& meshes, SkyPass* sky) {
    draw_calls_ = 0;
    triangles_ = 0;
    if (!valid()) return 0;
    const engine::Mat4 view_projection = camera.projection_matrix() * camera.view_matrix();
    const auto planes = frustum_planes(view_projection);
    const engine::Vec3 eye = camera.transform().position();
    const float pixels_per_unit_at_1m =
        camera.world().screen_size().y * 0.5f / std::tan(camera.field_of_view * engine::math::deg_to_rad * 0.5f);

    opaque_.clear();
    transparent_.clear();
    for (const Item& item : items_) {
        if (!camera.draws_layer(item.layer)) continue;
        const GpuMesh* gpu = meshes.get(item.renderer->mesh);
        if (!gpu) continue;
        const float scale = largest_scale(item.model);
        auto visible = [&](engine::Vec3 local_center, float local_radius, float& distance) {
            const engine::Vec3 center(item.model * engine::Vec4(local_center, 1.0f));
            const float radius = local_radius * scale;
            if (!sphere_visible(planes, center, radius)) return false;
            distance = glm::length(center - eye);
            // Something that would cover less than a pixel or so is not worth its triangles.
            return radius * pixels_per_unit_at_1m >= min_pixel_radius * distance;
        };
        float distance = 0.0f;
        if (!visible(gpu->center, gpu->radius, distance)) continue;
        auto& list = item.renderer->material.base_color.w < 0.999f ? transparent_ : opaque_;
        if (gpu->chunks.size() == 1) {
            list.push_back({&item, gpu, &gpu->chunks.front(), distance});
            continue;
        }
        for (const MeshChunk& chunk : gpu->chunks)
            if (visible(chunk.center, chunk.radius, distance)) list.push_back({&item, gpu, &chunk, distance});
    }
    auto batch_less = [](const Visible& a, const Visible& b) {
        return std::make_tuple(a.chunk, a.item->mirrored, batch_key(a.item->renderer->material), a.distance) <
               std::make_tuple(b.chunk, b.item->mirrored, batch_key(b.item->renderer->material), b.distance);
    };
    auto same_batch = [](const Visible& a, const Visible& b) {
        return a.chunk == b.chunk && a.item->mirrored == b.item->mirrored &&
               batch_key(a.item->renderer->material) == batch_key(b.item->renderer->material);
    };
    std::sort(opaque_.begin(), opaque_.end(), batch_less);
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Visible& a, const Visible& b) { return a.distance > b.distance; });

    instances_.clear();
    for (const auto* list : {&opaque_, &transparent_})
        for (const Visible& v : *list) {
            const engine::Mat3 normal = glm::transpose(glm::inverse(engine::Mat3(v.item->model)));
            Instance inst{};
            for (int c = 0; c < 4; ++c) inst.model[c] = v.item->model[c];
            for (int c = 0; c < 3; ++c) inst.normal[c] = engine::Vec4(normal[c], 0.0f);
            instances_.push_back(inst);
        }
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);

    set_frame_uniforms(view_projection, eye, settings, sun);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    std::size_t first = 0;
    for (std::size_t i = 1; i <= opaque_.size(); ++i) {
        if (i < opaque_.size() && same_batch(opaque_[first], opaque_[i])) continue;
        draw_instances(opaque_[first], first, i - first);
        first = i;
    }
    if (sky) {
        // Only where nothing opaque was drawn: the sky sits on the far plane.
        sky->draw(camera, settings, sun);
        set_frame_uniforms(view_projection, eye, settings, sun);
    }
    if (!transparent_.empty()) {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (std::size_t i = 0; i < transparent_.size(); ++i) draw_instances(transparent_[i], opaque_.size() + i, 1);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    // Meshes, not chunks: each renderer counts once.
    std::vector<const Item*> drawn;
    for (const auto* list : {&opaque_, &transparent_})
        for (const Visible& v : *list) drawn.push_back(v.item);
    std::sort(drawn.begin(), drawn.end());
    return static_cast<int>(std::unique(drawn.begin(), drawn.end()) - drawn.begin());
}

void ScenePass::draw_instances(const Visible& v, std::size_t first, std::size_t count) {
    const engine::Material& material = v.item->renderer->material;
    if (material.double_sided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    // Content faces are clockwise seen from outside.
    glFrontFace(v.item->mirrored ? GL_CCW : GL_CW);
    glUniform4fv(u_base_color_, 1, glm::value_ptr(material.base_color));
    glUniform1f(u_emissive_, material.emissive);
    glUniform1i(u_unlit_, material.unlit ? 1 : 0);
    glBindVertexArray(v.gpu->vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = first * sizeof(Instance);
    for (GLuint k = 0; k < 7; ++k) {
        const GLuint location = 4 + k;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + k * sizeof(engine::Vec4)));
        glVertexAttribDivisor(location, 1);
    }
    glDrawElementsInstanced(
        GL_TRIANGLES, v.chunk->index_count, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::size_t>(v.chunk->first_index) * sizeof(std::uint32_t)),
        static_cast<GLsizei>(count));
    ++draw_calls_;
    triangles_ += static_cast<std::size_t>(v.chunk->index_count / 3) * count;
}

}  // namespace render
