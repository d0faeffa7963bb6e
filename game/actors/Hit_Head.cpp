/*
 * Turns a bullet hit into scaled damage on the body, then adds the sound and the base class's
 * reaction, which happen even when no DamageManager was found.
 */
#include "game/actors/Hit_Head.h"

#include "engine/core/wiring.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/raycast_hit.h"
#include "game/actors/DamageManager.h"
#include "game/bullet/AS_Bullet.h"

void Hit_Head::on_create() {
    if (!get_component<engine::CapsuleCollider>()) object().add_component<engine::CapsuleCollider>();
    AS_BulletHiter::on_create();
}

void Hit_Head::on_start() {
    if (!damageManage && RootObject) damageManage = RootObject->get_component<DamageManager>();
}

void Hit_Head::OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) {
    const float distance = engine::math::distance(bullet.pointShoot, hit.point);
    if (damageManage) {
        // The product is cut toward zero: Damage 5 at a multiplier of 2.5 gives 12.5, dealt as 12.
        const auto damage = static_cast<std::int32_t>(DamageMult * static_cast<float>(bullet.Damage));
        const engine::Vec3 velocity = bullet.transform().forward() * static_cast<float>(bullet.HitForce);
        damageManage->ApplyDamage(damage, velocity, distance, Suffix);
    }
    AddAudio(hit.point);
    AS_BulletHiter::OnHit(hit, bullet);
}

void Hit_Head::check_wiring(engine::Wiring& wiring) const {
    // on_start needs RootObject only to find damageManage, so it is required only when that is
    // unset.
    if (!damageManage) wiring.required("RootObject", RootObject);
}
