#pragma once
// The sky behind everything a camera draws: a gradient from the zenith to the
// horizon, a hazy ground below it, and the sun's glow.

#include "engine/render/camera.h"
#include "render/render_settings.h"
#include "render/shader_program.h"

namespace render {

class SkyPass {
public:
    explicit SkyPass(GlFlavour flavour);
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;
    ~SkyPass();

    bool valid() const { return program_.valid(); }
    void draw(const engine::Camera& camera, const RenderSettings& settings, const SunLight& sun);

private:
    ShaderProgram program_;
    GLuint vertex_array_ = 0;
    GLint u_inverse_view_projection_ = -1;
    GLint u_zenith_ = -1, u_horizon_ = -1, u_ground_ = -1, u_sun_direction_ = -1, u_sun_color_ = -1;
};

}  // namespace render
