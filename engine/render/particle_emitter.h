#pragma once
// Short-lived particles: the dust of an impact, splinters, rock chips and
// sparks, blood, a muzzle flash, a bullet's trail. An emitter sends out a
// burst when it is enabled and, when asked, a stream per second and per metre
// it travels. Each particle leaves from the emitter's position (spread over
// `radius`) in a direction within `cone_angle` of the emitter's forward axis,
// flies under gravity and drag, and changes size and colour over its life.
//
// Everything runs on scaled time: slow motion slows the particles, a time
// scale of 0 holds them still. The burst goes out in the emitter's first
// step, not at once, so whoever spawned it can still place and turn it in the
// same frame (the bullet turns an impact to the surface after creating it).
// Each emitter draws from a generator of its own, seeded from the engine's
// random source when it is enabled, so a run from one seed is the same run.
//
// The ParticleSystem steps every enabled emitter once a frame; the renderer
// draws the live particles of the emitters on the layers a camera shows, as
// camera-facing quads (streaks along their velocity with `stretch`).

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/math/random.h"

namespace engine {

enum class ParticleBlend {
    alpha,     // dust, smoke, blood, splinters: covers what is behind
    additive,  // sparks, flashes: adds light
};

struct Particle {
    // In the world, or in the emitter's own space for a local_space emitter.
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    // This particle's factor on the emitter's size.
    float size = 1.0f;
    // In the same space as the position: how far back its streak reaches
    // besides its flight (a ribbon's link to the particle laid before it).
    Vec3 reach{0.0f};
};

class ParticleEmitter : public Component {
    ENGINE_COMPONENT(ParticleEmitter)
public:
    // Particles sent out in the first step after the emitter is enabled.
    int burst = 10;
    // A stream: particles per scaled second, and per metre the emitter moves.
    float rate = 0.0f;
    float rate_per_metre = 0.0f;
    // Scaled seconds after enabling before the stream starts (a bullet's
    // trail starts clear of the shooter's eye).
    float stream_delay = 0.0f;
    // Most particles alive at once; what would go beyond is not sent out.
    int max_particles = 256;

    // Scaled seconds a particle lives, shortened at random by up to `lifetime_spread` of it.
    float lifetime = 1.0f;
    float lifetime_spread = 0.0f;
    // Launch speed in metres per second, short at random by up to `speed_spread` of it.
    float speed = 1.0f;
    float speed_spread = 0.0f;
    // Degrees from the forward axis a launch direction may lie (180: every way).
    float cone_angle = 180.0f;
    // Particles start anywhere within this radius of the emitter.
    float radius = 0.0f;
    // Share of gravity (9.81 m/s² down) that pulls the particles.
    float gravity = 0.0f;
    // Velocity lost per second: v *= 1 / (1 + drag * dt).
    float drag = 0.0f;

    // Width in metres at birth and at death; each particle's is larger or
    // smaller at random by up to `size_spread` of it.
    float start_size = 0.1f;
    float end_size = 0.1f;
    float size_spread = 0.0f;
    // Linear colour with opacity in alpha, at birth and at death; over the
    // first `fade_in` share of its life a particle fades in from nothing.
    Vec4 start_color{1.0f};
    Vec4 end_color{1.0f, 1.0f, 1.0f, 0.0f};
    float fade_in = 0.0f;
    ParticleBlend blend = ParticleBlend::alpha;
    // Streaks: a particle is drawn stretched back along its velocity over
    // this many seconds of its flight (sparks, splinters, blood drops).
    float stretch = 0.0f;
    // A ribbon: each particle of the stream is drawn reaching back to the
    // one laid before it, so the stream shows as one unbroken line however
    // far apart its particles lie (a bullet's trail).
    bool ribbon = false;
    // The particles move with the emitter (a flash on a kicking rifle)
    // rather than staying where they were let go.
    bool local_space = false;

    // Sends out `count` particles now, from the emitter's place.
    void emit(int count);
    // Advances the emitter by `dt` scaled seconds: the pending burst, the
    // particles' flight and deaths, the stream. The ParticleSystem calls it
    // once a frame.
    void simulate(float dt);

    const std::vector<Particle>& particles() const { return state_.particles; }
    // Width and colour of a particle at its age.
    float size_of(const Particle& p) const;
    Vec4 color_of(const Particle& p) const;
    // A particle's position in the world, and the way back from it to the
    // tail end of its streak.
    Vec3 world_position(const Particle& p) const;
    Vec3 world_streak(const Particle& p) const;

private:
    void on_enable() override;
    void on_disable() override;

    // One particle from `origin` (world space), already `age` seconds old,
    // its ribbon link reaching `reach` back (world space).
    void spawn(Vec3 origin, float age, Vec3 reach = Vec3(0.0f));

    // What a running emitter holds; a copy (a clone of a template) starts afresh.
    struct State {
        State() = default;
        State(const State&) : State() {}
        State& operator=(const State&) = delete;

        std::vector<Particle> particles;
        Random random;
        bool burst_pending = false;
        bool placed = false;
        Vec3 last_position{0.0f};
        float since_enabled = 0.0f;
        // Part of a particle the stream owes from earlier steps.
        float owed = 0.0f;
        bool warned_without_system = false;
    } state_;
};

}  // namespace engine
