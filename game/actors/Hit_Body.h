#pragma once
// A body collider of a shootable animal or person: one hit deals a fixed
// damage to the body's DamageManager. The rifle reads it before each shot to
// predict whether that shot kills. Adding it to an object gives the object a
// capsule collider, which is what the bullet's ray strikes.

#include <cstdint>

#include "engine/core/component.h"

class DamageManager;

class Hit_Body : public engine::Component {
    ENGINE_COMPONENT(Hit_Body)
public:
    // Zone number passed with the damage.
    std::int32_t Suffix = 0;
    // Damage dealt by one hit.
    std::int32_t DamageMult = 1;
    engine::Handle<DamageManager> damageManage;

private:
    void on_create() override;
};
