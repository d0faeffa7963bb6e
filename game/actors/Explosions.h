#pragma once
// The bomb's blast: a copy of the big explosion effect (the sixth of the
// `Explosion` list) at the bomb's place. Holding F on a keyboard sets one
// off every frame, to try the effect out on a desktop.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

class Explosions : public engine::Component {
    ENGINE_COMPONENT(Explosions)
public:
    // Effect templates; only Explosion is used, and its sixth entry.
    std::vector<engine::Handle<engine::Object>> Explosion;
    std::vector<engine::Handle<engine::Object>> Fire;
    std::vector<engine::Handle<engine::Object>> Smoke;
    engine::Vec3 v3_ExplosionPosition{0.0f};
    // Scaled seconds a blast stays in the scene before it is removed (0: it stays).
    float effectLife = 8.0f;

    void CreateExplosion();

private:
    void update() override;
    void check_wiring(engine::Wiring& wiring) const override;
};
