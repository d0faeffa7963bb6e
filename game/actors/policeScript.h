#pragma once
// The police line: four officers open fire one after another,
// _f_DifferenceTimeBwAnimations apart, the first that long after the start.

#include "engine/core/component.h"

namespace engine {
class AnimationController;
}

class policeScript : public engine::Component {
    ENGINE_COMPONENT(policeScript)
public:
    engine::Handle<engine::Object> _go_police_1;
    engine::Handle<engine::Object> _go_police_2;
    engine::Handle<engine::Object> _go_police_3;
    engine::Handle<engine::Object> _go_police_4;
    // Seconds between one officer's first shot and the next one's.
    float _f_DifferenceTimeBwAnimations = 0.0f;
    engine::Handle<engine::AnimationController> _animator_p1;
    engine::Handle<engine::AnimationController> _animator_p2;
    engine::Handle<engine::AnimationController> _animator_p3;
    engine::Handle<engine::AnimationController> _animator_p4;

    void DifferentiateBetweenAllCopsAnimations();
    void PoliceAnimation_p1();
    void PoliceAnimation_p2();
    void PoliceAnimation_p3();
    void PoliceAnimation_p4();

private:
    void on_start() override;
    void check_wiring(engine::Wiring& wiring) const override;
};
