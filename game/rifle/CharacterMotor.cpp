/*
 * Looks up the character controller at creation, unless one is already set.
 */
#include "game/rifle/CharacterMotor.h"

#include "engine/physics/character_controller.h"

void CharacterMotor::on_create() {
    if (!controller) controller = get_component<engine::CharacterController>();
}
