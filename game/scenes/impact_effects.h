#pragma once
// What a bullet leaves where it strikes, by the surface it strikes: on the
// ground a spray of dirt and a cloud of dust that hangs on as a puff; on a
// trunk splinters and bark dust; on rock chips, sparks and stone dust; on an
// animal a spray of blood back toward the shooter and a spurt out along the
// bullet's way, with the scope's hit marker. Each surface has its own impact
// sound.
//
// A hit zone carries them in the fields the bullet and OnHit read: the
// bullet spawns ParticleHit at the hit point turned to the surface and
// removes it after ParticleLifeTime; OnHit spawns DecayFX turned along the
// bullet's flight and removes it after DecayDuration, and plays one of
// Sounds. The effect templates live in the world's template store, built
// once per world.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/scenes/scene_content.h"

class AS_BulletHiter;

namespace game {

enum class Surface { ground, wood, rock, flesh };

// One surface's share of a hit zone.
struct SurfaceImpact {
    engine::Handle<engine::Object> particle_hit;
    engine::Handle<engine::Object> decay;
    float particle_life = 0.0f;
    float decay_life = 0.0f;
    std::vector<std::shared_ptr<const engine::AudioClip>> sounds;
};

// The sound library's name of the surface's impact sound.
std::string_view impact_sound_name(Surface surface);

// The effects come with the models, the sound with the sounds: a scene
// without either leaves that part out.
SurfaceImpact surface_impact(engine::World& world, Surface surface, const SceneContent& content);

// Puts the surface's effects, their lifetimes and its sound on a hit zone.
void give_impact(AS_BulletHiter& zone, const SurfaceImpact& impact);

}  // namespace game
