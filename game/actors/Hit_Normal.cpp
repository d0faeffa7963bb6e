/*
 * Adds the impact sound, then leaves the rest to the base class.
 */
#include "game/actors/Hit_Normal.h"

#include "engine/physics/raycast_hit.h"

void Hit_Normal::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}
