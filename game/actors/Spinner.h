#pragma once
// Turns a part about its own axis: a helicopter's rotors, a jeep's wheels.
// With a `mover` the part turns as fast as that object travels (a wheel
// rolls while the jeep drives and stands when it stops); without one it
// turns at `rpm` all the time. Scaled time: slow motion slows it too.

#include "engine/core/component.h"
#include "engine/math/math.h"

class Spinner : public engine::Component {
    ENGINE_COMPONENT(Spinner)
public:
    engine::Vec3 axis{0.0f, 1.0f, 0.0f};
    // Revolutions per minute, at `reference_speed` when there is a mover.
    float rpm = 60.0f;
    engine::Handle<engine::Object> mover;
    float reference_speed = 10.0f;

private:
    void on_enable() override;
    void update() override;

    engine::Vec3 last_{0.0f};
};
