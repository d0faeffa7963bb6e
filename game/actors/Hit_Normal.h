#pragma once
// A reacting surface that takes no damage (a rock, a tree, a vehicle): a hit
// plays an impact sound and the decay effect.

#include "game/bullet/AS_BulletHiter.h"

class Hit_Normal : public AS_BulletHiter {
    ENGINE_COMPONENT(Hit_Normal)
public:
    void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;
};
