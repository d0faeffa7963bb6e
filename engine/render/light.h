#pragma once
// A directional light (the sun) with its colour and intensity.

#include "engine/core/component.h"

namespace engine {

class Light : public Component {
    ENGINE_COMPONENT(Light)
public:
    Vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
};

}  // namespace engine
