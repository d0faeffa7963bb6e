#include "render/renderer.h"

#include <algorithm>
#include <optional>

#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/screen_effects.h"
#include "render/screenshot.h"

namespace render {

Renderer::Renderer(GlFlavour flavour, RenderSettings settings)
    : settings_(settings), sky_(flavour), scene_(flavour), blur_(flavour), ui_(flavour) {
    report_gl_errors("setting up the renderer");
    if (!ready()) engine::log::error("The renderer's shaders did not build; frames are cleared only");
}

Renderer::~Renderer() = default;

bool Renderer::ready() const {
    return sky_.valid() && scene_.valid() && blur_.valid() && ui_.valid();
}

SunLight Renderer::sun_of() const {
    if (const engine::Light* l = scene_.light())
        return {engine::math::normalized(l->transform().forward()), l->color * l->intensity};
    return {glm::normalize(settings_.default_sun_direction), settings_.default_sun_color};
}

std::optional<float> Renderer::motion_blur_amount() const {
    std::optional<float> amount;
    for (const engine::Camera* c : scene_.cameras())
        for (const auto& component : c->object().components())
            if (const auto* b = dynamic_cast<const engine::MotionBlur*>(component.get());
                b && b->is_active_and_enabled())
                amount = std::max(amount.value_or(0.0f), b->blur_amount);
    return amount;
}

void Renderer::render(engine::World& world) {
    const engine::Vec2 screen = world.screen_size();
    width_ = std::max(0, static_cast<int>(screen.x));
    height_ = std::max(0, static_cast<int>(screen.y));
    stats_ = {};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    if (!ready() || width_ == 0 || height_ == 0) {
        glClearColor(0.05f, 0.05f, 0.06f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }

    // Meshes of objects destroyed in play go from the GPU now and then.
    if (++frames_since_prune_ >= 600) {
        meshes_.prune();
        frames_since_prune_ = 0;
    }

    // One walk over the scenes finds the meshes, the cameras and the sun.
    scene_.collect(world, meshes_);
    const std::optional<float> blur = motion_blur_amount();
    if (blur) {
        if (!blurring_) blur_.reset();
        blur_.begin(screen);
        glViewport(0, 0, width_, height_);
    }
    blurring_ = blur.has_value();

    // Without a camera (a menu scene) the interface sits on a plain backdrop.
    glClearColor(0.05f, 0.06f, 0.08f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const SunLight sun = sun_of();
    // Through the scope, only its lens shows the world.
    ui_.collect(world);
    scene_.set_visible_region(ui_.scope_lens(screen));
    for (const engine::Camera* camera : scene_.cameras()) {
        ++stats_.cameras;
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // A camera that clears depth only draws over the view before it, without a sky of its own.
        stats_.mesh_draws += scene_.draw(*camera, settings_, sun, meshes_, camera->clear_depth_only ? nullptr : &sky_);
        stats_.draw_calls += scene_.draw_calls();
        stats_.triangles += scene_.triangles();
        stats_.renderers += scene_.stats().considered;
        stats_.lod_meshes += scene_.stats().lod_meshes;
        stats_.lod_hidden += scene_.stats().lod_hidden;
    }
    if (blurring_) {
        blur_.end(*blur, 0);
        glViewport(0, 0, width_, height_);
        stats_.motion_blur = true;
    }

    ui_.draw(world);
    stats_.meshes_cached = meshes_.size();
    stats_.mesh_uploads = meshes_.uploads();
    stats_.mesh_bytes = meshes_.gpu_bytes();
    report_gl_errors("drawing the frame");
}

void Renderer::scene_loaded(engine::World& /*world*/, engine::Scene& /*scene*/) {
    // The old scene's meshes have gone with it.
    meshes_.prune();
    blur_.reset();
}

bool Renderer::save_screenshot(const std::string& path) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return write_framebuffer_png(path, width_, height_);
}

}  // namespace render
