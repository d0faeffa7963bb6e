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

SunLight Renderer::sun_of(const engine::World& world) const {
    SunLight sun{glm::normalize(settings_.default_sun_direction), settings_.default_sun_color};
    auto pick = [&](const engine::Scene& scene) {
        bool found = false;
        scene.for_each_object([&](engine::Object& o) {
            if (found) return;
            for (const engine::Light* l : o.get_components<engine::Light>())
                if (l->is_active_and_enabled()) {
                    sun = {engine::math::normalized(l->transform().forward()), l->color * l->intensity};
                    found = true;
                    return;
                }
        });
        return found;
    };
    if (!pick(world.scene())) pick(world.persistent_scene());
    return sun;
}

std::optional<float> Renderer::motion_blur_amount(const engine::World& world) const {
    std::optional<float> amount;
    for (const engine::Camera* c : engine::Camera::all(world))
        for (const engine::MotionBlur* b : c->object().get_components<engine::MotionBlur>())
            if (b->is_active_and_enabled()) amount = std::max(amount.value_or(0.0f), b->blur_amount);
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

    const std::optional<float> blur = motion_blur_amount(world);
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
    const SunLight sun = sun_of(world);
    scene_.collect(world);
    for (const engine::Camera* camera : engine::Camera::all(world)) {
        ++stats_.cameras;
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // A camera that clears depth only draws over the view before it, without a sky of its own.
        stats_.mesh_draws += scene_.draw(*camera, settings_, sun, meshes_, camera->clear_depth_only ? nullptr : &sky_);
        stats_.draw_calls += scene_.draw_calls();
        stats_.triangles += scene_.triangles();
    }
    if (blurring_) {
        blur_.end(*blur, 0);
        glViewport(0, 0, width_, height_);
        stats_.motion_blur = true;
    }

    ui_.draw(world);
    stats_.meshes_cached = meshes_.size();
    stats_.mesh_uploads = meshes_.uploads();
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
