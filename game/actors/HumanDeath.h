#pragma once
// A person's fall: once the body's hit points are gone, the animation
// controller goes to its "death" pose (which it never leaves), the body
// stops walking, steering and shooting, and its cry plays. The targets of the
// hunting levels fall through their own death events; people (the valley's
// poachers and herders, everyone in the city) fall through this.

#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class AnimationController;
class AudioSource;
struct AudioClip;
}  // namespace engine
class DamageManager;
class Enemy;
class EnemyPedestrain;

class HumanDeath : public engine::Component {
    ENGINE_COMPONENT(HumanDeath)
public:
    engine::Handle<DamageManager> body;
    engine::Handle<engine::AnimationController> animator;
    engine::Handle<Enemy> walker;
    // The hidden criminal's walk, stopped the same way.
    engine::Handle<EnemyPedestrain> pedestrian;
    // What else carries or turns the body (a passer-by's walk, a route's
    // steering, a pose's stride): switched off when it falls.
    std::vector<engine::Handle<engine::Component>> movers;
    engine::Handle<engine::AudioSource> source;
    std::shared_ptr<const engine::AudioClip> cry;
    bool fallen = false;

private:
    void update() override;
    void check_wiring(engine::Wiring& wiring) const override;
};
