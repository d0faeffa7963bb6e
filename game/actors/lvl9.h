#pragma once
// The suicide bombers' goal: the bomber left running (its friend was killed)
// fails the mission when it gets here; scene events count the bombers that
// reach it, and two of them fail it too.

#include <cstdint>

#include "engine/core/component.h"

class SucideBomberManager;
class gunCustom;

class lvl9 : public engine::Component {
    ENGINE_COMPONENT(lvl9)
public:
    // The last bomber that entered.
    engine::Handle<SucideBomberManager> _SucideBomberManager;
    engine::Handle<gunCustom> _guncustom;
    std::int32_t _i_noOfEnemiesReached = 0;

    // Adds `no` bombers to those that reached the goal; exactly two fail the mission.
    void CheckIfBothReached(std::int32_t no);

private:
    void on_start() override;
    void on_trigger_enter(engine::Collider& other) override;
    void check_wiring(engine::Wiring& wiring) const override;
};
