#pragma once
// The 3D part of a frame: the mesh renderers of the running scenes, gathered
// once per frame and drawn for each camera that shows their layer, lit by the
// sun with sky and ground ambient, and faded into distance fog.
//
// Per camera each renderer picks the mesh it shows at its size on screen (its
// full mesh, a coarser level of detail, or nothing): the share of the screen's
// height its full mesh's bounding sphere spans, radius / (distance * tan(fov/2)),
// the distance no less than the radius. Opaque meshes (and chunks of big
// meshes) that share the chosen mesh and the material's switches are drawn as
// one instanced call, their colours and glow travelling per instance (a
// valley's trees are a handful of meshes placed many times); batches go front
// to back, the sky fills what they leave, and see-through meshes follow, back
// to front.
//
// Gathering walks the scenes once and also finds the frame's cameras and sun,
// so the renderer needs no other walk. In steady state neither gathering nor
// drawing allocates.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect.h"
#include "render/mesh_cache.h"
#include "render/render_settings.h"
#include "render/shader_program.h"
#include "render/sky_pass.h"

namespace render {

// What one draw() did.
struct ScenePassStats {
    int draw_calls = 0;
    std::size_t triangles = 0;
    // Renderers drawn (each once, however many chunks).
    int meshes = 0;
    // Renderers on the camera's layers, looked at for drawing.
    int considered = 0;
    // Renderers drawn with one of their lods rather than their full mesh.
    int lod_meshes = 0;
    // Renderers whose lod at their size is empty.
    int lod_hidden = 0;
};

class ScenePass {
public:
    explicit ScenePass(GlFlavour flavour);
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;
    ~ScenePass();

    bool valid() const { return program_.valid(); }
    // The frame's active mesh renderers with their world matrices and the
    // bounds of their full meshes; the enabled cameras and the first light.
    void collect(const engine::World& world, MeshCache& meshes);
    // Every enabled camera of the running scenes in drawing order (as engine::Camera::all).
    const std::vector<engine::Camera*>& cameras() const { return cameras_; }
    // The first active light of the scene, else of the persistent scene; nullptr without one.
    const engine::Light* light() const { return light_ ? light_ : persistent_light_; }

    // Draws what `camera` shows into the bound framebuffer, with the sky behind
    // it when `sky` is given; returns the number of meshes drawn.
    int draw(const engine::Camera& camera, const RenderSettings& settings, const SunLight& sun, MeshCache& meshes,
             SkyPass* sky);
    // Only this part of the screen (pixels, top left origin) can be seen,
    // the rest being covered by the interface (the scope's tube around its
    // lens): what lies wholly outside it is not drawn, and drawing is cut to
    // it. Empty: the whole screen.
    void set_visible_region(std::optional<engine::Rect> region) { visible_ = region; }
    const ScenePassStats& stats() const { return stats_; }
    // Draw calls and triangles of the last draw().
    int draw_calls() const { return stats_.draw_calls; }
    std::size_t triangles() const { return stats_.triangles; }

private:
    // Per instance: the model matrix's rows, the normal matrix's columns
    // (emissive in the first one's w) and the base colour.
    struct Instance {
        engine::Vec4 rows[3];
        engine::Vec4 normal[3];
        engine::Vec4 color;
    };
    struct Item {
        const engine::MeshRenderer* renderer;
        // The full mesh's entry and bounding sphere in the world.
        const GpuMesh* full;
        engine::Vec3 center;
        float radius;
        float scale;
        int layer;
        std::uint32_t switches;
        bool transparent;
        Instance instance;
    };
    struct Visible {
        std::uint64_t key;
        float distance;
        std::uint32_t item;
        const GpuMesh* gpu;
        const MeshChunk* chunk;
    };
    struct Batch {
        std::uint32_t first;
        std::uint32_t count;
        float distance;
    };
    void gather(const engine::Object& object, const engine::Mat4& parent, bool persistent, MeshCache& meshes);
    void set_frame_uniforms(const engine::Mat4& view_projection, engine::Vec3 eye, const RenderSettings& settings,
                            const SunLight& sun);
    // Draws `count` instances from `first` in the instance buffer, all like `v`.
    void draw_instances(const Visible& v, std::size_t first, std::size_t count);

    std::optional<engine::Rect> visible_;
    ShaderProgram program_;
    GLuint instance_buffer_ = 0;
    std::vector<Item> items_;
    std::vector<engine::Camera*> cameras_;
    const engine::Light* light_ = nullptr;
    const engine::Light* persistent_light_ = nullptr;
    std::vector<Visible> opaque_;
    std::vector<Visible> transparent_;
    std::vector<Visible> ordered_;
    std::vector<Batch> batches_;
    std::vector<Instance> instances_;
    ScenePassStats stats_;
    // Render state as last set, to skip repeats; -1 unknown.
    int cull_ = -1, front_ = -1, unlit_ = -1;
    GLint u_view_projection_ = -1, u_unlit_ = -1, u_camera_position_ = -1, u_sun_direction_ = -1, u_sun_color_ = -1,
          u_sky_ambient_ = -1, u_ground_ambient_ = -1, u_fog_color_ = -1, u_fog_density_ = -1, u_fog_start_ = -1;
};

}  // namespace render
