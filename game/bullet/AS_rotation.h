#pragma once
// Spins its object by a fixed number of degrees about its own axes every
// frame (not scaled by the frame time).

#include "engine/core/component.h"
#include "engine/math/math.h"

class AS_rotation : public engine::Component {
    ENGINE_COMPONENT(AS_rotation)
public:
    // Euler angles in degrees turned per frame.
    engine::Vec3 Speed{0.0f};

private:
    void update() override;
};
