#pragma once
// The head collider of a shootable body: a hit deals the bullet's damage times
// DamageMult to the body's DamageManager, with the zone number Suffix. Adding
// it to an object gives the object a capsule collider, which is what the
// bullet's ray strikes.

#include <cstdint>

#include "game/bullet/AS_BulletHiter.h"

class DamageManager;

class Hit_Head : public AS_BulletHiter {
    ENGINE_COMPONENT(Hit_Head)
public:
    // Zone number passed with the damage.
    std::int32_t Suffix = 2;
    // Multiplier of the bullet's Damage.
    float DamageMult = 3.0f;
    // The body's hit points; left empty it is taken from RootObject at start.
    engine::Handle<DamageManager> damageManage;

    void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;

private:
    void check_wiring(engine::Wiring& wiring) const override;
    void on_create() override;
    void on_start() override;
};
