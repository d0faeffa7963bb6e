#pragma once
// The route steering the drug dealers (DrugPlayer) and the suicide bombers
// (SucideBomberManager) share: while it is active it turns the body toward
// the next point of its route every frame, and a waypoint volume the body
// enters moves it on to the point after. It never moves the body: the
// walking or running pose does (PoseStride).

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

class RouteSteering : public engine::Component {
public:
    // The route, in visiting order.
    std::vector<engine::Handle<engine::Object>> waypoint;
    // Steering is active.
    bool _b_meatingDone = false;
    // Last facing computed toward the current waypoint.
    engine::Quat lookPos = engine::math::identity();
    std::int32_t currentIndex = 0;
    float _f_rotationSpeed = 1.1f;
    // A waypoint was just counted; further contacts wait until it clears.
    bool _b_InAnyCollider = false;

    // Clears the waypoint guard; called 0.5 s after a counted waypoint.
    void SetTriggersSomeLate();

protected:
    void update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void check_wiring(engine::Wiring& wiring) const override;
};
