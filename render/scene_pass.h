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
// Gathering walks the scenes and also finds the frame's cameras and sun, so
// the renderer needs no other walk. What it found is kept: while the world's
// hierarchy revision stays and no kept object was given another parent, a
// frame only reads each kept object's local position, rotation and scale and
// works out again the world matrices (and the renderers' instance data) of
// what moved; a renderer whose mesh, material or layer changed is looked at
// again too. Still props cost a comparison a frame. In steady state neither
// gathering nor drawing allocates.

#include <cstdint>
#include <memory>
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
    // What the last collect() did: walked the scenes, or brought the kept
    // gathering up to date; and how many renderers it worked out again.
    struct CollectStats {
        bool walked = false;
        int refreshed = 0;
    };
    const CollectStats& collect_stats() const { return collect_stats_; }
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
    // The bound framebuffer's pixels per screen pixel (below 1 while the
    // screen effects draw the view smaller than the screen).
    void set_target_scale(float scale) { target_scale_ = scale; }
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
    // An object's local pose, as last read.
    struct Pose {
        engine::Vec3 position;
        engine::Quat rotation;
        engine::Vec3 scale;
        bool operator==(const Pose&) const = default;
    };
    // An active object the walk went through with a renderer, camera or light
    // on it or below it, in hierarchy order (parents first). Its world matrix
    // is kept apart, in the same place of world_.
    struct Node {
        const engine::Object* object;
        const engine::Object* parent;
        int parent_node;
        // Its pose changed this frame; its world matrix changed this frame.
        bool posed;
        bool moved;
        Pose pose;
    };
    struct Item {
        const engine::MeshRenderer* renderer;
        int node;
        // The mesh the full entry was found for, and what the instance data
        // was worked out from.
        std::weak_ptr<const engine::Mesh> mesh;
        engine::Material material;
        // The full mesh's entry (nullptr: nothing to draw) and bounding sphere in the world.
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
    // Walks the running scenes afresh.
    void walk(const engine::World& world, MeshCache& meshes);
    // Returns whether it kept a node for `object`.
    bool gather(const engine::Object& object, int parent_node, bool persistent, MeshCache& meshes);
    // Brings the kept walk up to date; false when it no longer holds.
    bool refresh(MeshCache& meshes);
    // The item's mesh entry and instance data from its node and renderer.
    void fill(Item& item, MeshCache& meshes) const;
    void set_frame_uniforms(const engine::Mat4& view_projection, engine::Vec3 eye, const RenderSettings& settings,
                            const SunLight& sun);
    // Draws `count` instances from `first` in the instance buffer, all like `v`.
    void draw_instances(const Visible& v, std::size_t first, std::size_t count);

    std::optional<engine::Rect> visible_;
    float target_scale_ = 1.0f;
    ShaderProgram program_;
    GLuint instance_buffer_ = 0;
    std::vector<Node> nodes_;
    std::vector<engine::Mat4> world_;
    std::vector<Item> items_;
    bool walked_ = false;
    std::uint64_t revision_ = 0;
    CollectStats collect_stats_;
    // In hierarchy order as found, and in drawing order.
    std::vector<engine::Camera*> found_cameras_;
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
