#pragma once
// Pins an animated body's hands to two points in the scene (the grips of the
// weapon it holds) and can override one spine bone's rotation, in the
// animation controller's IK pass. Only position goals are set; the hands keep
// their animated rotation.

#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class AnimationController;
}

class IK_Snap1 : public engine::Component {
    ENGINE_COMPONENT(IK_Snap1)
public:
    bool useIK = false;  // master switch of the IK pass
    bool leftHandIK = false;
    bool rightHandIK = false;
    bool MoveSpine = false;
    engine::Handle<engine::Object> StratureLeftPoint;   // target point of the left hand
    engine::Handle<engine::Object> StratureRightPoint;  // target point of the right hand
    float lefthandIKWeight = 1.0f;
    float righthandIKWeight = 1.0f;
    std::string spnie;  // name of the bone whose local rotation is overridden
    engine::Quat SpineRot = engine::math::identity();
    engine::Handle<engine::AnimationController> anim;  // found at start, on the same object

private:
    void on_start() override;
    void on_animator_ik(int layer) override;
};
