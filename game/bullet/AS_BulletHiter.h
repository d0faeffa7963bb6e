#pragma once
// The hit reaction of a shootable object, placed on the collider's object.
// The bullet reads its impact-effect settings, spawns those effects, and then
// calls OnHit with the hit record and itself. This base spawns a decay effect
// at the hit point; the head, body and plain hit zones derive from it.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
struct AudioClip;
struct RaycastHit;
}  // namespace engine
class AS_Bullet;

class AS_BulletHiter : public engine::Component {
    ENGINE_COMPONENT(AS_BulletHiter)
public:
    // Impact effect the bullet spawns at the hit point.
    engine::Handle<engine::Object> ParticleHit;
    // Effect the bullet spawns at its own position and carries along after the hit.
    engine::Handle<engine::Object> ParticleFlow;
    // Seconds (scaled) before the impact effect is removed.
    float ParticleLifeTime = 5.0f;
    // Seconds (scaled) before the carried effect is removed.
    float ParticleParticleFlowLifeTime = 5.0f;
    // The object that owns the body; left empty it becomes the topmost ancestor.
    engine::Handle<engine::Object> RootObject;
    // Decay effect spawned at the hit point by OnHit.
    engine::Handle<engine::Object> DecayFX;
    // Seconds (scaled) before the decay effect is removed.
    float DecayDuration = 10.0f;
    // Impact sounds; one, chosen at random, plays at every zone hit.
    std::vector<std::shared_ptr<const engine::AudioClip>> Sounds;

    virtual void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet);
    // Spawns the impact-sound object at `point`.
    void AddAudio(engine::Vec3 point);

protected:
    void on_create() override;
};
