#include "game/actors/SucideBomberManager.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/world.h"
#include "game/mission/LevelManager.h"

namespace {
// The levels of the bombers: on both their animation runs at its own speed;
// on level 9 a kill sends the survivor running.
constexpr int walking_bombers_level = 7;
constexpr int running_bombers_level = 9;
}  // namespace

void SucideBomberManager::on_start() {
    _levelManager = world().find_first<LevelManager>();
    _animator = get_component<engine::AnimationController>();
    const int level = CurrentLevel();
    if (level == running_bombers_level || level == walking_bombers_level) SetSpeedsOfAnimations();
}

int SucideBomberManager::CurrentLevel() const { return _levelManager ? _levelManager->_i_CurrentLevelNo : 0; }

void SucideBomberManager::SetSpeedsOfAnimations() {
    if (_animator) _animator->speed = _f_AnimationSpeed;
}

void SucideBomberManager::FriendKilledRunNow() {
    if (CurrentLevel() != running_bombers_level) return;
    if (_animator) _animator->set_bool("RunNow", true);
    _b_imtheonlyoneleft = true;
}
