#pragma once
// The character motor under the look controller: the rig's character
// controller and the requests the look controller makes of it (a speed boost
// while the breath is held, a move direction, a jump). The player stays on
// the level's sniper spot, so nothing here walks the rig.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class CharacterController;
}

class CharacterMotor : public engine::Component {
    ENGINE_COMPONENT(CharacterMotor)
public:
    engine::Handle<engine::CharacterController> controller;  // found when created, on the same object
    float boostMults = 1.0f;                                 // speed multiplier; the look controller eases it to 1
    engine::Vec3 inputMoveDirection{0.0f};                   // desired move direction, world axes
    bool inputJump = false;                                  // jump requested

private:
    void on_create() override;
};
