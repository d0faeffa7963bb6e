#pragma once
// The level's wind, registered at start-up by AS_SniperManager; every bullet
// copies it when it is created.

#include "engine/core/component.h"
#include "engine/math/math.h"

class AS_Environment final : public engine::Component {
    ENGINE_COMPONENT(AS_Environment)
public:
    // Wind acceleration in units per second squared.
    engine::Vec3 WindSpeed{0.0f};
};
