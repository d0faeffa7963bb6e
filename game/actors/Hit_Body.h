#pragma once
// A body collider of a shootable animal or person: one hit deals the fixed
// damage DamageMult to the body's DamageManager, whatever the bullet's own
// damage, so the rifle can read it before each shot to predict whether that
// shot kills. Adding it to an object gives the object a capsule collider, which
// is what the bullet's ray strikes.

#include <cstdint>

#include "game/bullet/AS_BulletHiter.h"

class DamageManager;

class Hit_Body : public AS_BulletHiter {
    ENGINE_COMPONENT(Hit_Body)
public:
    // Zone number passed with the damage.
    std::int32_t Suffix = 0;
    // Damage dealt by one hit.
    std::int32_t DamageMult = 1;
    // The body's hit points; left empty it is taken from RootObject at start.
    engine::Handle<DamageManager> damageManage;

    void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;

private:
    void check_wiring(engine::Wiring& wiring) const override;
    void on_create() override;
    void on_start() override;
};
