#pragma once
// A car of the city's traffic: drives round a closed loop of points at its
// speed in scaled time (so it crawls in the bullet's slow motion), facing
// the way it goes and turning its corners smoothly.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

class TrafficCar : public engine::Component {
    ENGINE_COMPONENT(TrafficCar)
public:
    std::vector<engine::Vec3> loop;
    // Metres per second.
    float speed = 8.0f;
    // How far along the loop it is, from its first point.
    float distance = 0.0f;

    // The point that far along the loop, measured from its first point.
    engine::Vec3 position_at(float along) const;

private:
    void on_start() override;
    void update() override;
    void check_wiring(engine::Wiring& wiring) const override;
    float length() const;
};
