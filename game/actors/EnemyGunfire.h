#pragma once
// The rifle of an enemy who shoots back (or of a police officer firing at
// criminals): while its animation controller is in the shooting pose and
// the body lives, a shot every few seconds, heard from afar on the body's
// own audio source, with a flash at the muzzle. The
// damage itself is the mission controller's health drain, started when the
// enemy was alerted; this is what the player sees and hears of it.

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace engine {
class AnimationController;
class AudioSource;
struct AudioClip;
}  // namespace engine
class DamageManager;

class EnemyGunfire : public engine::Component {
    ENGINE_COMPONENT(EnemyGunfire)
public:
    engine::Handle<engine::AnimationController> animator;
    engine::Handle<DamageManager> body;
    engine::Handle<engine::AudioSource> source;
    std::shared_ptr<const engine::AudioClip> shot;
    // Cloned at the muzzle for each shot, if set.
    engine::Handle<engine::Object> MuzzleFX;
    engine::Handle<engine::Object> MuzzlePoint;
    // The animation bool of the pose it fires in: a soldier's "idleshooting",
    // a police officer's "policeShoot".
    std::string firingPose = "idleshooting";
    // Seconds between shots, drawn from this range.
    float min_interval = 1.6f;
    float max_interval = 3.2f;
    int shots_fired = 0;

private:
    void update() override;
    void check_wiring(engine::Wiring& wiring) const override;

    float next_ = 0.0f;
};
