#pragma once
// The game's OpenGL ES 3.0 renderer, as an engine system whose render pass
// draws the frame: every enabled camera in depth order (each with its field of
// view and layer mask; one that clears depth only draws over the ones before),
// the sky, lit and fogged meshes, the live particles, motion blur while a
// camera's MotionBlur is on and radial blur while its RadialBlur is, then the
// interface, the frame's immediate labels and house-ad overlays. The screen
// effects cost nothing while they are off: only then is the 3D view drawn off
// screen for them to read.
// Add it to the world after the UiSystem. It draws into framebuffer 0 at the
// world's screen size, with the GL context that was current when it was made.
//
// A phone drops that context when the game goes to the background. Then
// release_gpu() lets go of every GL object (deleting them if the context is
// still there, only forgetting them once it is not), and restore_gpu(), in
// the new context, makes them all again from what the game keeps: shaders,
// sprites and the font's atlas from their code, meshes from their arrays
// (those that let them go make them again from their seeds; see
// engine::Mesh::remake), uploaded as they are drawn.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/system.h"
#include "render/gl.h"
#include "render/mesh_cache.h"
#include "render/motion_blur.h"
#include "render/offscreen_target.h"
#include "render/particle_pass.h"
#include "render/radial_blur.h"
#include "render/render_settings.h"
#include "render/scene_pass.h"
#include "render/sky_pass.h"
#include "render/ui_pass.h"

namespace render {

struct RenderStats {
    int cameras = 0;
    // Meshes drawn, and the instanced draw calls that drew them.
    int mesh_draws = 0;
    int draw_calls = 0;
    std::size_t triangles = 0;
    // Mesh renderers on the cameras' layers, looked at for drawing; of the
    // drawn ones, those that stood in one of their lods; those that a lod hid.
    int renderers = 0;
    int lod_meshes = 0;
    int lod_hidden = 0;
    // Whether the scenes were walked afresh (the hierarchy changed), and the
    // mesh renderers whose instance data was worked out again (moved or changed).
    bool scene_walked = false;
    int renderers_refreshed = 0;
    // Particles drawn, over all cameras, and the calls that drew them.
    int particles = 0;
    int particle_calls = 0;
    bool motion_blur = false;
    bool radial_blur = false;
    // Meshes known to the cache (measured or uploaded), uploads so far, and
    // the bytes of vertex and index data held on the GPU.
    std::size_t meshes_cached = 0;
    std::size_t mesh_uploads = 0;
    std::size_t mesh_bytes = 0;
};

class Renderer final : public engine::System {
public:
    explicit Renderer(GlFlavour flavour = GlFlavour::es3, RenderSettings settings = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Every shader compiled and linked; when false the frame is only cleared.
    bool ready() const;
    // See above. Between the two no frame is drawn.
    void release_gpu(bool context_still_current);
    void restore_gpu();
    bool has_gpu() const { return gpu_ != nullptr; }
    RenderSettings& settings() { return settings_; }
    // What the last frame drew.
    const RenderStats& stats() const { return stats_; }

    void render(engine::World& world) override;
    void scene_loaded(engine::World& world, engine::Scene& scene) override;

    // Writes the frame drawn last (before it is presented) as a PNG.
    bool save_screenshot(const std::string& path) const;

private:
    // Every GL object, made in one context.
    struct Gpu;

    // Uploads the scene's meshes that are only drawn, inactive objects' too.
    void upload_drawn_only(const engine::Scene& scene);
    // The frame's sun, from what the scene pass gathered.
    SunLight sun_of() const;
    // The strongest enabled MotionBlur on an active camera; none when no camera blurs.
    std::optional<float> motion_blur_amount() const;
    // The strongest enabled RadialBlur on an active camera; none when no camera has one on.
    std::optional<float> radial_blur_strength() const;

    GlFlavour flavour_;
    RenderSettings settings_;
    // Outside the GPU's objects: what it measured of each mesh outlives a lost context.
    MeshCache meshes_;
    std::unique_ptr<Gpu> gpu_;
    RenderStats stats_;
    int width_ = 0;
    int height_ = 0;
    bool blurring_ = false;
    int frames_since_prune_ = 0;
};

}  // namespace render
