#pragma once
// Keeps a vehicle facing the way it travels and, when it drives, on the
// ground: after its motion each frame a ray straight down finds the
// valley's height field under it and sets its height there.

#include "engine/core/component.h"
#include "engine/math/math.h"

class TravelPose : public engine::Component {
    ENGINE_COMPONENT(TravelPose)
public:
    bool follow_ground = true;
    // How high above the ground the object's origin rides.
    float clearance = 0.0f;
    bool face_travel = true;

private:
    void on_enable() override;
    void late_update() override;

    engine::Vec3 last_{0.0f};
};
