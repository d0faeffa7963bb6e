#pragma once
// Contact damage: every separate collision of the player with this object
// starts one more of the mission controller's health drains. A physical
// collision reports itself; a body that the physics cannot make collide with
// the player's capsule (one an agent moves) binds Contact to a trigger's event.

#include "engine/core/component.h"

class PlayerDamage : public engine::Component {
    ENGINE_COMPONENT(PlayerDamage)
public:
    // A contact with `other`: logged by its tag, and a drain when it is the player.
    void Contact(const engine::Object& other);

private:
    void on_collision_enter(const engine::Collision& collision) override;
};
