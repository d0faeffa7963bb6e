#pragma once
// The last one standing shoots back: when all but one of the mission's
// kill target are made, every target of its list still alive turns on the
// sniper (Enemy.LookAtTheSniperAndShoot), once, and so starts wearing the
// player's health down; the fallen are left out.

#include <vector>

#include "engine/core/component.h"

class Enemy;
class gunCustom;

class LastStand : public engine::Component {
    ENGINE_COMPONENT(LastStand)
public:
    engine::Handle<gunCustom> _gunCustom;
    std::vector<engine::Handle<Enemy>> _Enemies;
    bool _b_Alerted = false;

private:
    void update() override;
    void check_wiring(engine::Wiring& wiring) const override;
};
