/*
 * Adds the capsule only when the object has none already.
 */
#include "game/actors/Hit_Body.h"

#include "engine/physics/capsule_collider.h"

void Hit_Body::on_create() {
    if (!get_component<engine::CapsuleCollider>()) object().add_component<engine::CapsuleCollider>();
}
