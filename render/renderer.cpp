#include "render/renderer.h"

#include <algorithm>
#include <optional>

#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen_effects.h"
#include "render/screenshot.h"

namespace render {

struct Renderer::Gpu {
    explicit Gpu(GlFlavour flavour)
        : sky(flavour), scene(flavour), particles(flavour), blur(flavour), radial(flavour), ui(flavour) {
        GLint texture_limit = 0, renderbuffer_limit = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture_limit);
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer_limit);
        target_limit = std::min(texture_limit, renderbuffer_limit);
    }
    bool ready() const {
        return sky.valid() && scene.valid() && particles.valid() && blur.valid() && radial.valid() && ui.valid();
    }

    SkyPass sky;
    ScenePass scene;
    ParticlePass particles;
    OffscreenTarget offscreen;
    MotionBlur blur;
    RadialBlur radial;
    UiPass ui;
    // The largest texture and renderbuffer the GPU makes.
    int target_limit = 0;
};

Renderer::Renderer(GlFlavour flavour, RenderSettings settings) : flavour_(flavour), settings_(settings) {
    restore_gpu();
}

Renderer::~Renderer() = default;

bool Renderer::ready() const { return gpu_ && gpu_->ready(); }

void Renderer::release_gpu(bool context_still_current) {
    if (!gpu_) return;
    if (context_still_current) {
        meshes_.release_gpu();
        gpu_.reset();
        report_gl_errors("letting go of the GPU's objects");
    } else {
        const ContextGone gone;
        meshes_.release_gpu();
        gpu_.reset();
    }
    blurring_ = false;
}

void Renderer::restore_gpu() {
    if (gpu_) return;
    gpu_ = std::make_unique<Gpu>(flavour_);
    report_gl_errors("setting up the renderer");
    if (!gpu_->ready()) engine::log::error("The renderer's shaders did not build; frames are cleared only");
}

SunLight Renderer::sun_of() const {
    if (const engine::Light* l = gpu_->scene.light())
        return {engine::math::normalized(l->transform().forward()), l->color * l->intensity};
    return {glm::normalize(settings_.default_sun_direction), settings_.default_sun_color};
}

namespace {
// The largest value of an enabled effect of type Effect on the frame's cameras' objects.
template <class Effect, class Value>
std::optional<float> strongest(const std::vector<engine::Camera*>& cameras, Value value) {
    // Empty means that no such effect is enabled, which differs from an enabled one at 0. The
    // comparison starts from 0, so 0.3 and 0.6 give 0.6, and a lone -0.2 gives 0.
    std::optional<float> best;
    for (const engine::Camera* c : cameras)
        for (const auto& component : c->object().components())
            if (const auto* e = dynamic_cast<const Effect*>(component.get()); e && e->is_active_and_enabled())
                best = std::max(best.value_or(0.0f), value(*e));
    return best;
}
}  // namespace

std::optional<float> Renderer::motion_blur_amount() const {
    return strongest<engine::MotionBlur>(gpu_->scene.cameras(),
                                         [](const engine::MotionBlur& b) { return b.blur_amount; });
}

std::optional<float> Renderer::radial_blur_strength() const {
    return strongest<engine::RadialBlur>(gpu_->scene.cameras(), [](const engine::RadialBlur& b) { return b.strength; });
}

void Renderer::render(engine::World& world) {
    const engine::Vec2 screen = world.screen_size();
    width_ = std::max(0, static_cast<int>(screen.x));
    height_ = std::max(0, static_cast<int>(screen.y));
    stats_ = {};
    // Without a context there is nothing to draw with.
    if (!gpu_) return;
    Gpu& gpu = *gpu_;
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
    gpu.scene.collect(world, meshes_);
    stats_.scene_walked = gpu.scene.collect_stats().walked;
    stats_.renderers_refreshed = gpu.scene.collect_stats().refreshed;
    const std::optional<float> blur = motion_blur_amount();
    const std::optional<float> radial = radial_blur_strength();
    const bool post = blur || radial;
    if (blur && !blurring_) gpu.blur.reset();
    blurring_ = blur.has_value();
    // The effects' picture fits the GPU's limits; the 3D view is drawn at its size.
    engine::Vec2 target = screen;
    if (post) {
        int limit = gpu.target_limit > 0 ? gpu.target_limit : 2048;
        if (settings_.max_target_size > 0) limit = std::min(limit, settings_.max_target_size);
        const float longest = std::max(screen.x, screen.y);
        if (longest > static_cast<float>(limit)) target = glm::floor(screen * (static_cast<float>(limit) / longest));
        gpu.offscreen.begin(target);
    }
    gpu.scene.set_target_scale(target.x / screen.x);
    const engine::ParticleSystem* particles = world.system<engine::ParticleSystem>();

    // Without a camera (a menu scene) the interface sits on a plain backdrop.
    glClearColor(0.05f, 0.06f, 0.08f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const SunLight sun = sun_of();
    // Through the scope, only its lens shows the world.
    gpu.ui.collect(world);
    gpu.scene.set_visible_region(gpu.ui.scope_lens(screen));
    for (const engine::Camera* camera : gpu.scene.cameras()) {
        ++stats_.cameras;
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // A camera that clears depth only draws over the view before it, without a sky of its own.
        SkyPass* sky = camera->clear_depth_only ? nullptr : &gpu.sky;
        stats_.mesh_draws += gpu.scene.draw(*camera, settings_, sun, meshes_, sky);
        stats_.draw_calls += gpu.scene.draw_calls();
        stats_.triangles += gpu.scene.triangles();
        stats_.renderers += gpu.scene.stats().considered;
        stats_.lod_meshes += gpu.scene.stats().lod_meshes;
        stats_.lod_hidden += gpu.scene.stats().lod_hidden;
        if (particles) {
            const int drawn = gpu.particles.draw(*camera, *particles, settings_);
            stats_.particles += drawn;
            stats_.particle_calls += drawn > 0 ? 1 : 0;
        }
    }
    if (post) {
        GLuint frame = gpu.offscreen.color();
        if (blur) {
            gpu.blur.accumulate(frame, gpu.offscreen.width(), gpu.offscreen.height(), *blur);
            frame = gpu.blur.texture();
            stats_.motion_blur = true;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        if (radial) {
            gpu.radial.draw(frame, *radial);
            stats_.radial_blur = true;
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.blur.framebuffer());
            const int w = gpu.offscreen.width(), h = gpu.offscreen.height();
            glBlitFramebuffer(0, 0, w, h, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                              w == width_ && h == height_ ? GL_NEAREST : GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }

    gpu.ui.draw(world, settings_.paint_cutouts);
    stats_.meshes_cached = meshes_.size();
    stats_.mesh_uploads = meshes_.uploads();
    stats_.mesh_bytes = meshes_.gpu_bytes();
    report_gl_errors("drawing the frame");
}

void Renderer::scene_loaded(engine::World& world, engine::Scene& scene) {
    if (!gpu_) return;
    // The old scene's meshes have gone with it.
    meshes_.prune();
    gpu_->blur.reset();
    // Every mesh that is only ever drawn goes to the GPU now, whether the
    // player sees it yet or not (a coarser level of the ground, a building
    // behind the camera, a hidden gunman, a template's copies to come): its
    // arrays are let go at once, and the GPU's packed copy is less than half
    // their size; nor does anything upload when it first comes into view.
    upload_drawn_only(scene);
    upload_drawn_only(world.templates());
}

void Renderer::upload_drawn_only(const engine::Scene& scene) {
    const auto upload = [&](const engine::MeshRef& mesh) {
        if (mesh && !mesh->readable) meshes_.get(mesh);
    };
    scene.for_each_object(
        [&](engine::Object& object) {
            for (const engine::MeshRenderer* renderer : object.get_components<engine::MeshRenderer>()) {
                upload(renderer->mesh);
                for (const engine::MeshLod& lod : renderer->lods) upload(lod.mesh);
            }
        },
        true);
}

bool Renderer::save_screenshot(const std::string& path) const {
    if (!gpu_) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return write_framebuffer_png(path, width_, height_);
}

}  // namespace render
