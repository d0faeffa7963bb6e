#pragma once
// The shooting gang: three gunmen take turns looking around while the other
// two brandish their guns, in a cycle that runs as long as the gang does.
// A gunman who is gone drops out; the others keep cycling.

#include "engine/core/component.h"

namespace engine {
class AnimationController;
}

class ShootingManager : public engine::Component {
    ENGINE_COMPONENT(ShootingManager)
public:
    engine::Handle<engine::Object> _go_shooter_1;
    engine::Handle<engine::Object> _go_shooter_2;
    engine::Handle<engine::Object> _go_shooter_3;
    engine::Handle<engine::AnimationController> _animator_sh_1;
    engine::Handle<engine::AnimationController> _animator_sh_2;
    engine::Handle<engine::AnimationController> _animator_sh_3;

    void SetupAnimations();
    void PresetOne();
    void PresetTwo();
    void PresetThree();

private:
    void on_start() override;
    void check_wiring(engine::Wiring& wiring) const override;

    // Gunman `looking` (1...3, 0 for none) looks around; the others brandish their guns.
    void Pose(int looking);
};
