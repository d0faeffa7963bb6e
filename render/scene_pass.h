#pragma once
// The 3D part of a frame: the mesh renderers of the running scenes, gathered
// once per frame and drawn for each camera that shows their layer, lit by the
// sun with sky and ground ambient, and faded into distance fog. Opaque meshes
// that share a mesh and a material are drawn as one instanced call (a valley's
// trees are a handful of meshes placed many times); the sky fills what they
// leave; see-through meshes follow, back to front.

#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "render/mesh_cache.h"
#include "render/render_settings.h"
#include "render/shader_program.h"
#include "render/sky_pass.h"

namespace render {

class ScenePass {
public:
    explicit ScenePass(GlFlavour flavour);
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;
    ~ScenePass();

    bool valid() const { return program_.valid(); }
    // The frame's active mesh renderers with their world matrices.
    void collect(const engine::World& world);
    // Draws what `camera` shows into the bound framebuffer, with the sky behind
    // it when `sky` is given; returns the number of meshes drawn.
    int draw(const engine::Camera& camera, const RenderSettings& settings, const SunLight& sun, MeshCache& meshes,
             SkyPass* sky);
    // Draw calls and triangles of the last draw().
    int draw_calls() const { return draw_calls_; }
    std::size_t triangles() const { return triangles_; }

private:
    struct Item {
        const engine::MeshRenderer* renderer;
        engine::Mat4 model;
        int layer;
        bool mirrored;
    };
    struct Visible {
        const Item* item;
        const GpuMesh* gpu;
        const MeshChunk* chunk;
        float distance;
    };
    struct Instance {
        engine::Vec4 model[4];
        engine::Vec4 normal[3];  // the normal matrix's columns; w unused
    };
    void set_frame_uniforms(const engine::Mat4& view_projection, engine::Vec3 eye, const RenderSettings& settings,
                            const SunLight& sun);
    // Draws `count` instances from `first` in the instance buffer, all like `v`.
    void draw_instances(const Visible& v, std::size_t first, std::size_t count);

    ShaderProgram program_;
    GLuint instance_buffer_ = 0;
    std::vector<Item> items_;
    std::vector<Visible> opaque_;
    std::vector<Visible> transparent_;
    std::vector<Instance> instances_;
    int draw_calls_ = 0;
    std::size_t triangles_ = 0;
    GLint u_view_projection_ = -1, u_base_color_ = -1, u_emissive_ = -1, u_unlit_ = -1, u_camera_position_ = -1,
          u_sun_direction_ = -1, u_sun_color_ = -1, u_sky_ambient_ = -1, u_ground_ambient_ = -1, u_fog_color_ = -1,
          u_fog_density_ = -1;
};

}  // namespace render
