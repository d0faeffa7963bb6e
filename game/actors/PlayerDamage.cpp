/*
 * Both ways in, the collision callback and a direct call to Contact, meet in one tag test before
 * the mission controller is looked up, so a missing gunCustom throws only on a touch by the
 * player.
 */
#include "game/actors/PlayerDamage.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "game/mission/gunCustom.h"

void PlayerDamage::on_collision_enter(const engine::Collision& collision) {
    if (const engine::Object* other = collision.object_ptr()) Contact(*other);
}

void PlayerDamage::Contact(const engine::Object& other) {
    engine::log::info(other.tag() + " collided with");
    if (!other.compare_tag("Player")) return;
    gunCustom* mission = world().find_first<gunCustom>();
    if (!mission) throw engine::MissingReference("PlayerDamage finds no gunCustom to drain the player's health");
    mission->StartDecreasingHwealthNow();
}
