/*
 * Runs one emitter's particles from launch to death. Enabling resets the stream's state and joins
 * the ParticleSystem; after that simulate() sends any pending burst, ages and moves the live
 * particles, then lays the stream. Burst and stream both go through spawn(), which enforces
 * max_particles and picks the space a particle lives in. Positions, velocities and reaches stay in
 * that space until world_position() and world_streak() convert them for drawing.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"

namespace engine {

namespace {
constexpr float standard_gravity = 9.81f;
}  // namespace

void ParticleEmitter::on_enable() {
    ParticleSystem* system = ParticleSystem::of(world());
    if (!system) {
        // The flag is not cleared on disabling, so switching an emitter on and off does not repeat
        // the warning.
        if (!state_.warned_without_system)
            log::warning("ParticleEmitter on '" + object().name() + "' has no particle system to join; it shows nothing");
        state_.warned_without_system = true;
        return;
    }
    state_.random.seed(static_cast<std::uint32_t>(random().range(0, std::numeric_limits<int>::max())));
    state_.burst_pending = burst > 0;
    // Makes the first step start from the current position, so an emitter enabled again elsewhere
    // lays no trail across the gap.
    state_.placed = false;
    state_.since_enabled = 0.0f;
    state_.owed = 0.0f;
    system->add(*this);
}

void ParticleEmitter::on_disable() {
    state_.particles.clear();
    state_.burst_pending = false;
    if (ParticleSystem* system = ParticleSystem::of(world())) system->remove(*this);
}

void ParticleEmitter::emit(int count) {
    const Vec3 at = transform().position();
    for (int i = 0; i < count; ++i) spawn(at, 0.0f);
}

void ParticleEmitter::spawn(Vec3 origin, float age, Vec3 reach) {
    if (static_cast<int>(state_.particles.size()) >= max_particles) return;
    Random& r = state_.random;
    Particle p;
    // The floor keeps the age / lifetime divisions in size_of() and color_of() finite.
    p.lifetime = std::max(1e-3f, lifetime * (1.0f - lifetime_spread * r.value()));
    // Kept just under the lifetime, so a particle is never born dead and its age share stays below
    // 1.
    p.age = std::min(age, p.lifetime * 0.999f);
    p.size = 1.0f + size_spread * (2.0f * r.value() - 1.0f);

    // A direction within the cone round +z, uniform over the cone's cap.
    const float cos_max = std::cos(std::clamp(cone_angle, 0.0f, 180.0f) * math::deg_to_rad);
    // Drawing the cosine evenly, not the angle, keeps directions from crowding round the axis. At
    // 180 degrees cos_max is -1 and the range 1 to -1 covers the whole sphere.
    const float cos_theta = 1.0f - r.value() * (1.0f - cos_max);
    const float sin_theta = std::sqrt(std::max(0.0f, 1.0f - cos_theta * cos_theta));
    const float phi = r.range(0.0f, 2.0f * math::pi);
    const Vec3 local_direction(sin_theta * std::cos(phi), sin_theta * std::sin(phi), cos_theta);
    const Vec3 offset = radius > 0.0f ? r.inside_unit_sphere() * radius : Vec3(0.0f);
    const float launch = speed * (1.0f - speed_spread * r.value());

    if (local_space) {
        p.position = transform().inverse_transform_point(origin) + offset;
        p.velocity = local_direction * launch;
        p.reach = transform().inverse_transform_direction(reach);
    } else {
        p.position = origin + transform().rotation() * offset;
        p.velocity = transform().rotation() * local_direction * launch;
        p.reach = reach;
    }
    // A particle let go part way through the step has flown its share of it.
    p.position += p.velocity * p.age;
    state_.particles.push_back(p);
}

void ParticleEmitter::simulate(float dt) {
    const Vec3 here = transform().position();
    // Sent before the flight loop, so burst particles already fly for this whole step.
    if (state_.burst_pending) {
        state_.burst_pending = false;
        emit(burst);
    }

    const Vec3 pull = (local_space ? transform().inverse_transform_direction(math::down) : math::down) *
                      (gravity * standard_gravity);
    const float keep = drag > 0.0f ? 1.0f / (1.0f + drag * dt) : 1.0f;
    auto& list = state_.particles;
    for (std::size_t i = 0; i < list.size();) {
        Particle& p = list[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is still stepped.
            // This does not preserve the list's order.
            p = list.back();
            list.pop_back();
            continue;
        }
        // Dividing by 1 + drag * dt can slow a particle but never reverse it, however long the
        // step: drag 2 over 0.5 s halves the velocity.
        p.velocity = p.velocity * keep + pull * dt;
        p.position += p.velocity * dt;
        ++i;
    }

    // The stream lays its particles along the way the emitter came this step,
    // the earliest the oldest, so a fast bullet still leaves an even trail.
    const Vec3 from = state_.placed ? state_.last_position : here;
    state_.last_position = here;
    state_.placed = true;
    state_.since_enabled += dt;
    // last_position is already updated here, so the distance covered during the delay is not owed
    // once the stream starts.
    if ((rate <= 0.0f && rate_per_metre <= 0.0f) || state_.since_enabled < stream_delay) return;
    // The fraction carries over: at rate 50 and dt 0.016 the first step owes 0.8 and lays none,
    // the second owes 1.6, lays one and keeps 0.6.
    state_.owed += rate * dt + rate_per_metre * math::distance(from, here);
    const auto count = static_cast<int>(std::floor(state_.owed));
    state_.owed -= static_cast<float>(count);
    // A ribbon's first link of this step reaches back to the last of the step before.
    const Vec3 link = ribbon && count > 0 ? (from - here) / static_cast<float>(count) : Vec3(0.0f);
    for (int k = 0; k < count; ++k) {
        // With count 4 the shares are 0.25, 0.5, 0.75 and 1, and the ages 0.75, 0.5, 0.25 and 0 of
        // dt. Running after the flight loop keeps these particles from being moved twice.
        const float along = static_cast<float>(k + 1) / static_cast<float>(count);
        spawn(math::lerp(from, here, along), (1.0f - along) * dt, link);
    }
}

float ParticleEmitter::size_of(const Particle& p) const {
    return math::lerp(start_size, end_size, p.age / p.lifetime) * p.size;
}

Vec4 ParticleEmitter::color_of(const Particle& p) const {
    const float t = p.age / p.lifetime;
    Vec4 c = start_color + (end_color - start_color) * t;
    // Scales the alpha already blended between start and end, so the two fades multiply.
    if (fade_in > 0.0f && t < fade_in) c.w *= t / fade_in;
    return c;
}

Vec3 ParticleEmitter::world_position(const Particle& p) const {
    return local_space ? transform().transform_point(p.position) : p.position;
}

Vec3 ParticleEmitter::world_streak(const Particle& p) const {
    // Both terms are in the particle's own space, so they are joined before the conversion.
    const Vec3 back = p.reach - p.velocity * stretch;
    return local_space ? transform().transform_direction(back) : back;
}

}  // namespace engine
