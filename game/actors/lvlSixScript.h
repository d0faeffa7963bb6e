#pragma once
// The drug deal's meeting point: the first body to reach its volume starts
// the briefcase exchange, once.

#include "engine/core/component.h"

class DrugDealerManager;

class lvlSixScript : public engine::Component {
    ENGINE_COMPONENT(lvlSixScript)
public:
    engine::Handle<DrugDealerManager> _drugdealermanager;
    bool _b_meatingDone = false;

private:
    void on_start() override;
    void on_trigger_enter(engine::Collider& other) override;
    void check_wiring(engine::Wiring& wiring) const override;
};
