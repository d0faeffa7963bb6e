#pragma once
// The small health bar floating above a target: it turns to face the camera
// and shows the target's remaining hit points over its starting ones.

#include "engine/core/component.h"

namespace engine {
class Image;
}

class healthCanvas : public engine::Component {
    ENGINE_COMPONENT(healthCanvas)
public:
    engine::Handle<engine::Object> Camera_pos;
    engine::Handle<engine::Image> health;
    int startHealth = 0;

    // `damage` is the target's remaining hit points after the hit.
    void HealthIndicator(int damage);

private:
    void check_wiring(engine::Wiring& wiring) const override;
    void on_start() override;
    void update() override;
};
