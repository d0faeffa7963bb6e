#pragma once
// Moves its object back and forth between two local positions while enabled
// (the helicopter, the jeep, a drifting sign). On an object with a Widget it
// moves the widget's anchored_position (x, y) instead of the transform.
// Disabling stops the object where it is; enabling again goes on from there.

#include "engine/core/component.h"

namespace engine {

class PositionTween : public Component {
    ENGINE_COMPONENT(PositionTween)
public:
    enum class Loop { once, loop, ping_pong };

    Vec3 from{0.0f};
    Vec3 to{0.0f};
    float duration = 1.0f;
    Loop loop = Loop::ping_pong;
    bool use_real_time = false;

private:
    void on_enable() override;
    void update() override;
    void apply();

    double elapsed_ = 0.0;
};

}  // namespace engine
