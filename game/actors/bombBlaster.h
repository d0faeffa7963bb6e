#pragma once
// The bomb: when the bomber sent to it ("CH FILE 2 Bobmer") reaches its
// volume, the blast goes off, the bomber is gone, and 1.5 s later the
// mission fails.

#include "engine/core/component.h"

class Explosions;
class gunCustom;

class bombBlaster : public engine::Component {
    ENGINE_COMPONENT(bombBlaster)
public:
    engine::Handle<Explosions> _Explosions;
    engine::Handle<engine::Object> _bomber;
    engine::Handle<gunCustom> _guncustom;

    void failLevelSomeLate();

private:
    void on_start() override;
    void on_trigger_enter(engine::Collider& other) override;
    void check_wiring(engine::Wiring& wiring) const override;
};
