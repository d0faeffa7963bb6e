#pragma once
// A person's fall: once the body's hit points are gone, the animation
// controller goes to its "death" pose (which it never leaves), the body
// stops walking and shooting, and its cry plays. The targets of the
// hunting levels fall through their own death events; people whose death
// counts for nothing in the mission (poachers, herders) fall through this.

#include <memory>

#include "engine/core/component.h"

namespace engine {
class AnimationController;
class AudioSource;
struct AudioClip;
}  // namespace engine
class DamageManager;
class Enemy;

class HumanDeath : public engine::Component {
    ENGINE_COMPONENT(HumanDeath)
public:
    engine::Handle<DamageManager> body;
    engine::Handle<engine::AnimationController> animator;
    engine::Handle<Enemy> walker;
    engine::Handle<engine::AudioSource> source;
    std::shared_ptr<const engine::AudioClip> cry;
    bool fallen = false;

private:
    void update() override;
    void check_wiring(engine::Wiring& wiring) const override;
};
