#pragma once
// Placed on the spent case the bolt throws out: the first time the case
// strikes something (the hide's deck, the ground) the scene's sound manager
// plays its shell sound, the tinkle of brass landing.

#include "engine/core/component.h"

class ShellDropSound : public engine::Component {
    ENGINE_COMPONENT(ShellDropSound)

private:
    void on_collision_enter(const engine::Collision& collision) override;
    bool landed = false;
};
