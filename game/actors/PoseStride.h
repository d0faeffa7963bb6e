#pragma once
// The ground a pose covers: a body whose walking or running comes from its
// animation (the drug dealers, the suicide bombers) moves forward along its
// facing at the pace of the state its animation controller shows, scaled by
// the controller's playback speed. States without a stride stand still, so
// the exchange pose and the death pose stop the body where it is.

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class AnimationController;
}

class PoseStride : public engine::Component {
    ENGINE_COMPONENT(PoseStride)
public:
    struct Stride {
        std::string state;
        // Metres per second at playback speed 1.
        float speed = 0.0f;
    };

    engine::Handle<engine::AnimationController> animator;
    std::vector<Stride> strides;

    // The pace of the state showing now, playback speed included.
    float CurrentPace() const;

private:
    void update() override;
    void check_wiring(engine::Wiring& wiring) const override;
};
