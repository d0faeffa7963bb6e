#pragma once
// A suicide bomber: it walks its route (steered while _b_meatingDone is set
// in the scene) at the animation speed its level gives it; on level 9, the
// death of a friend makes it run for the goal, marked as the one left.

#include "engine/core/component.h"
#include "game/actors/DamageHooks.h"
#include "game/actors/RouteSteering.h"

namespace engine {
class AnimationController;
}
class LevelManager;

class SucideBomberManager : public RouteSteering, public FriendKilledHook {
    ENGINE_COMPONENT(SucideBomberManager)
public:
    engine::Handle<LevelManager> _levelManager;
    engine::Handle<engine::AnimationController> _animator;
    // Playback speed of the bomber's animation on levels 7 and 9.
    float _f_AnimationSpeed = 1.0f;
    // Told to run because another bomber was killed.
    bool _b_imtheonlyoneleft = false;

    // From the damage of a body tagged Enemy dying on level 9.
    void FriendKilledRunNow() override;
    void SetSpeedsOfAnimations();

private:
    void on_start() override;
    int CurrentLevel() const;
};
