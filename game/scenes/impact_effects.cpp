#include "game/scenes/impact_effects.h"

#include "engine/core/scene.h"
#include "engine/render/particle_emitter.h"
#include "game/bullet/AS_BulletHiter.h"
#include "game/rifle/ShowHitMarker.h"

namespace game {

namespace {
using engine::ParticleBlend;
using engine::ParticleEmitter;
using engine::Vec4;

// Sizes are made for the sniper's distances: a puff a few metres across
// shows through the scope at four hundred metres, a spark a decimetre wide
// and streaking a metre still makes a line of pixels there.

Vec4 faded(Vec4 c) { return {c.x, c.y, c.z, 0.0f}; }

ParticleEmitter& emitter(engine::Object& effect, const char* name) {
    return effect.scene().create_object(name, &effect).add_component<ParticleEmitter>();
}

// Clods and grit thrown up the way the surface faces.
void spray(engine::Object& effect, const char* name, Vec4 color, int count, float size, float speed,
           float cone) {
    ParticleEmitter& e = emitter(effect, name);
    e.burst = count;
    e.cone_angle = cone;
    e.speed = speed;
    e.speed_spread = 0.6f;
    e.gravity = 1.0f;
    e.drag = 0.5f;
    e.lifetime = 1.1f;
    e.lifetime_spread = 0.4f;
    e.start_size = size;
    e.end_size = 0.7f * size;
    e.size_spread = 0.5f;
    e.start_color = color;
    e.end_color = faded(color);
    e.stretch = 0.04f;
}

// A soft cloud that billows out and thins.
void dust(engine::Object& effect, const char* name, Vec4 color, int count, float from_size, float to_size,
          float speed, float life) {
    ParticleEmitter& e = emitter(effect, name);
    e.burst = count;
    e.cone_angle = 45.0f;
    e.radius = 0.15f * from_size;
    e.speed = speed;
    e.speed_spread = 0.7f;
    e.gravity = 0.03f;
    e.drag = 1.5f;
    e.lifetime = life;
    e.lifetime_spread = 0.35f;
    e.start_size = from_size;
    e.end_size = to_size;
    e.size_spread = 0.3f;
    e.start_color = color;
    e.end_color = faded(color);
    e.fade_in = 0.08f;
}

// Dust left hanging after the hit, rising a little as it spreads.
void puff(engine::Object& effect, const char* name, Vec4 color, float size) {
    ParticleEmitter& e = emitter(effect, name);
    e.burst = 6;
    e.radius = 0.3f * size;
    e.speed = 0.5f;
    e.gravity = -0.02f;
    e.drag = 0.6f;
    e.lifetime = 4.0f;
    e.lifetime_spread = 0.3f;
    e.start_size = size;
    e.end_size = 3.0f * size;
    e.size_spread = 0.3f;
    e.start_color = color;
    e.end_color = faded(color);
    e.fade_in = 0.15f;
}

void sparks(engine::Object& effect) {
    ParticleEmitter& e = emitter(effect, "Sparks");
    e.burst = 20;
    e.cone_angle = 60.0f;
    e.speed = 16.0f;
    e.speed_spread = 0.5f;
    e.gravity = 0.6f;
    e.drag = 1.0f;
    e.lifetime = 0.35f;
    e.lifetime_spread = 0.5f;
    e.start_size = e.end_size = 0.12f;
    e.start_color = {1.0f, 0.8f, 0.4f, 1.0f};
    e.end_color = {1.0f, 0.3f, 0.05f, 0.0f};
    e.blend = ParticleBlend::additive;
    e.stretch = 0.05f;
}

// The template of that name in the world's store, built by `build` the first time.
template <class Build>
engine::Handle<engine::Object> kept_template(engine::World& world, const char* name, Build&& build) {
    engine::Scene& templates = world.templates();
    if (engine::Object* built = templates.find(name)) return built;
    engine::Object& made = templates.create_object(name);
    build(made);
    return made;
}

constexpr Vec4 soil{0.27f, 0.2f, 0.13f, 1.0f};
constexpr Vec4 soil_dust{0.62f, 0.55f, 0.43f, 0.75f};
constexpr Vec4 wood{0.86f, 0.73f, 0.52f, 1.0f};
constexpr Vec4 bark_dust{0.45f, 0.36f, 0.25f, 0.6f};
constexpr Vec4 stone{0.52f, 0.51f, 0.48f, 1.0f};
constexpr Vec4 stone_dust{0.66f, 0.65f, 0.62f, 0.7f};
constexpr Vec4 blood{0.5f, 0.03f, 0.03f, 1.0f};
constexpr Vec4 blood_mist{0.62f, 0.06f, 0.05f, 0.6f};

// Spawned by the bullet at the hit point, turned to face out of the surface.
engine::Handle<engine::Object> impact_template(engine::World& world, Surface surface) {
    switch (surface) {
        case Surface::ground:
            return kept_template(world, "DirtImpact", [](engine::Object& o) {
                spray(o, "Dirt", soil, 40, 0.2f, 9.0f, 28.0f);
                dust(o, "Dust", soil_dust, 14, 0.9f, 3.4f, 3.5f, 2.2f);
            });
        case Surface::wood:
            return kept_template(world, "WoodImpact", [](engine::Object& o) {
                spray(o, "Splinters", wood, 28, 0.12f, 7.0f, 45.0f);
                dust(o, "BarkDust", bark_dust, 10, 0.4f, 1.6f, 2.5f, 1.6f);
            });
        case Surface::rock:
            return kept_template(world, "RockImpact", [](engine::Object& o) {
                spray(o, "Chips", stone, 22, 0.1f, 8.0f, 50.0f);
                sparks(o);
                dust(o, "StoneDust", stone_dust, 12, 0.7f, 2.6f, 3.0f, 1.8f);
            });
        case Surface::flesh:
            return kept_template(world, "BloodImpact", [](engine::Object& o) {
                spray(o, "Spray", blood, 40, 0.1f, 5.0f, 35.0f);
                // A mist a couple of metres across, so that a hit reads at three hundred metres.
                dust(o, "Mist", blood_mist, 12, 0.5f, 2.2f, 1.5f, 1.2f);
                o.add_component<ShowHitMarker>();
            });
    }
    return {};
}

// Spawned by OnHit, turned along the bullet's flight.
engine::Handle<engine::Object> decay_template(engine::World& world, Surface surface) {
    switch (surface) {
        case Surface::ground:
            return kept_template(world, "DirtPuff", [](engine::Object& o) {
                puff(o, "Puff", {0.64f, 0.58f, 0.47f, 0.45f}, 1.6f);
            });
        case Surface::wood:
            return kept_template(world, "WoodPuff", [](engine::Object& o) {
                puff(o, "Puff", {0.5f, 0.42f, 0.3f, 0.35f}, 0.7f);
            });
        case Surface::rock:
            return kept_template(world, "StonePuff", [](engine::Object& o) {
                puff(o, "Puff", {0.68f, 0.67f, 0.64f, 0.4f}, 1.2f);
            });
        case Surface::flesh:
            // The spurt out of the far side, the way the bullet went on.
            return kept_template(world, "BloodExit", [](engine::Object& o) {
                spray(o, "Spurt", blood, 50, 0.12f, 8.0f, 22.0f);
                dust(o, "Mist", blood_mist, 10, 0.6f, 2.5f, 3.0f, 1.4f);
            });
    }
    return {};
}

// Seconds (scaled) the effects stay: a little longer than their longest particle.
constexpr float particle_life = 3.0f;
constexpr float decay_life = 5.0f;

}  // namespace

std::string_view impact_sound_name(Surface surface) {
    switch (surface) {
        case Surface::ground: return "impact_dirt";
        case Surface::wood: return "impact_wood";
        case Surface::rock: return "impact_rock";
        case Surface::flesh: break;
    }
    return "impact_flesh";
}

SurfaceImpact surface_impact(engine::World& world, Surface surface, const SceneContent& content) {
    SurfaceImpact impact;
    if (content.models) {
        impact.particle_hit = impact_template(world, surface);
        impact.decay = decay_template(world, surface);
        impact.particle_life = particle_life;
        impact.decay_life = decay_life;
    }
    if (auto clip = content.sound(impact_sound_name(surface))) impact.sounds.push_back(std::move(clip));
    return impact;
}

void give_impact(AS_BulletHiter& zone, const SurfaceImpact& impact) {
    zone.ParticleHit = impact.particle_hit;
    zone.DecayFX = impact.decay;
    if (impact.particle_hit) zone.ParticleLifeTime = impact.particle_life;
    if (impact.decay) zone.DecayDuration = impact.decay_life;
    zone.Sounds = impact.sounds;
}

}  // namespace game
