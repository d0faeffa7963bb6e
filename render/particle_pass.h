#pragma once
// Draws the live particles that a camera shows, after its meshes: every
// particle of every emitter on the camera's layers in one instanced call,
// back to front, as a camera-facing quad with a soft round falloff (stretched
// into a streak along its velocity when its emitter says so), depth-tested
// against the scene but not writing depth, and faded into the same distance
// fog as the meshes. Alpha-blended and additive particles share the call:
// colours are premultiplied, and an additive one carries no alpha, so it adds
// its light and covers nothing.
//
// The emitters come from the ParticleSystem's list, which they join when
// enabled: no walk over the scene. In steady state drawing allocates nothing.

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "render/render_settings.h"
#include "render/shader_program.h"

namespace render {

class ParticlePass {
public:
    explicit ParticlePass(GlFlavour flavour);
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;
    ~ParticlePass();

    bool valid() const { return program_.valid(); }
    // Draws into the bound framebuffer what `camera` shows of `particles`;
    // returns the number of particles drawn (no call is made for none).
    int draw(const engine::Camera& camera, const engine::ParticleSystem& particles, const RenderSettings& settings);

private:
    // Per particle: its centre and width; the way back to its tail end (and
    // in w, 1 for additive); its colour, not premultiplied.
    struct Instance {
        engine::Vec4 center_size;
        engine::Vec4 tail;
        engine::Vec4 color;
    };
    struct Ordered {
        float depth;
        std::uint32_t index;
    };

    ShaderProgram program_;
    GLuint vertex_array_ = 0;
    GLuint instance_buffer_ = 0;
    std::vector<Instance> gathered_;
    std::vector<Ordered> order_;
    std::vector<Instance> sorted_;
    GLint u_view_ = -1, u_projection_ = -1, u_camera_position_ = -1, u_fog_color_ = -1, u_fog_density_ = -1;
};

}  // namespace render
