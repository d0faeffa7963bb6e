#pragma once
// A passer-by of the city's streets: walks forward at its pace and turns
// gradually toward the next point of its loop, up and down slopes as well;
// anything it brushes moves it on to the point after.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Rigidbody;
}

class WalkingAI : public engine::Component {
    ENGINE_COMPONENT(WalkingAI)
public:
    // The loop, in visiting order.
    std::vector<engine::Handle<engine::Object>> waypoint;
    std::int32_t currentIndex = 0;
    engine::Quat lookPos = engine::math::identity();
    float _f_rotationSpeed = 1.1f;
    // Forward walking speed in units/s.
    float speed = 1.0f;
    // The body node whose distance to the first waypoint is logged at start.
    engine::Handle<engine::Object> humanbody;

    // Scene data the walker carries but does not act on.
    engine::Handle<engine::Object> waypoint_1;
    engine::Handle<engine::Object> waypoint_2;
    engine::Handle<engine::Object> waypoint_3;
    engine::Handle<engine::Object> waypoint_4;
    bool changeDirection = false;
    float _f_movingspeed = 1.0f;
    float startTime = 0.0f;
    float journeyLength = 0.0f;
    engine::Handle<engine::Rigidbody> _rb;

private:
    void on_start() override;
    void update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void check_wiring(engine::Wiring& wiring) const override;
};
