#include "render/renderer.h"

#include <algorithm>
#include <optional>

#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen_effects.h"
#include "render/screenshot.h"

namespace render {

Renderer::Renderer(GlFlavour flavour, RenderSettings settings)
    : settings_(settings), sky_(flavour), scene_(flavour), particles_(flavour), blur_(flavour), radial_(flavour),
      ui_(flavour) {
    GLint texture_limit = 0, renderbuffer_limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture_limit);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer_limit);
    gpu_target_limit_ = std::min(texture_limit, renderbuffer_limit);
    report_gl_errors("setting up the renderer");
    if (!ready()) engine::log::error("The renderer's shaders did not build; frames are cleared only");
}

Renderer::~Renderer() = default;

bool Renderer::ready() const {
    return sky_.valid() && scene_.valid() && particles_.valid() && blur_.valid() && radial_.valid() && ui_.valid();
}

SunLight Renderer::sun_of() const {
    if (const engine::Light* l = scene_.light())
        return {engine::math::normalized(l->transform().forward()), l->color * l->intensity};
    return {glm::normalize(settings_.default_sun_direction), settings_.default_sun_color};
}

namespace {
// The largest value of an enabled effect of type Effect on the frame's cameras' objects.
template <class Effect, class Value>
std::optional<float> strongest(const std::vector<engine::Camera*>& cameras, Value value) {
    std::optional<float> best;
    for (const engine::Camera* c : cameras)
        for (const auto& component : c->object().components())
            if (const auto* e = dynamic_cast<const Effect*>(component.get()); e && e->is_active_and_enabled())
                best = std::max(best.value_or(0.0f), value(*e));
    return best;
}
}  // namespace

std::optional<float> Renderer::motion_blur_amount() const {
    return strongest<engine::MotionBlur>(scene_.cameras(), [](const engine::MotionBlur& b) { return b.blur_amount; });
}

std::optional<float> Renderer::radial_blur_strength() const {
    return strongest<engine::RadialBlur>(scene_.cameras(), [](const engine::RadialBlur& b) { return b.strength; });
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

    // The scenes' meshes, cameras and sun: walked for when the hierarchy
    // changed, otherwise what was found is kept and what moved worked out again.
    scene_.collect(world, meshes_);
    stats_.scene_walked = scene_.collect_stats().walked;
    stats_.renderers_refreshed = scene_.collect_stats().refreshed;
    const std::optional<float> blur = motion_blur_amount();
    const std::optional<float> radial = radial_blur_strength();
    const bool post = blur || radial;
    if (blur && !blurring_) blur_.reset();
    blurring_ = blur.has_value();
    // The effects' picture fits the GPU's limits; the 3D view is drawn at its size.
    engine::Vec2 target = screen;
    if (post) {
        int limit = gpu_target_limit_ > 0 ? gpu_target_limit_ : 2048;
        if (settings_.max_target_size > 0) limit = std::min(limit, settings_.max_target_size);
        const float longest = std::max(screen.x, screen.y);
        if (longest > static_cast<float>(limit)) target = glm::floor(screen * (static_cast<float>(limit) / longest));
        offscreen_.begin(target);
    }
    scene_.set_target_scale(target.x / screen.x);
    const engine::ParticleSystem* particles = world.system<engine::ParticleSystem>();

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
        if (particles) {
            const int drawn = particles_.draw(*camera, *particles, settings_);
            stats_.particles += drawn;
            stats_.particle_calls += drawn > 0 ? 1 : 0;
        }
    }
    if (post) {
        GLuint frame = offscreen_.color();
        if (blur) {
            blur_.accumulate(frame, offscreen_.width(), offscreen_.height(), *blur);
            frame = blur_.texture();
            stats_.motion_blur = true;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        if (radial) {
            radial_.draw(frame, *radial);
            stats_.radial_blur = true;
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, blur_.framebuffer());
            const int w = offscreen_.width(), h = offscreen_.height();
            glBlitFramebuffer(0, 0, w, h, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                              w == width_ && h == height_ ? GL_NEAREST : GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }

    ui_.draw(world, settings_.paint_cutouts);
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
