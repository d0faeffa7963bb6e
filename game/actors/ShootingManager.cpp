/*
 * Runs a chain of delayed calls in which each preset sets a pose on all the gunmen and schedules
 * the next preset. The controllers are looked up once at start, before the first pose needs them.
 * After an opening pose the presets repeat for good, since the third schedules the first.
 */
#include "game/actors/ShootingManager.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/wiring.h"

namespace {
constexpr float short_turn = 1.5f;
constexpr float long_turn = 5.5f;

// Gives an empty handle for a gunman who is unset or has no controller, which Pose then skips.
engine::Handle<engine::AnimationController> controller_of(const engine::Handle<engine::Object>& gunman) {
    if (!gunman) return {};
    auto* animator = gunman->get_component<engine::AnimationController>();
    return animator ? engine::Handle<engine::AnimationController>(*animator)
                    : engine::Handle<engine::AnimationController>();
}
}  // namespace

void ShootingManager::on_start() {
    _animator_sh_1 = controller_of(_go_shooter_1);
    _animator_sh_2 = controller_of(_go_shooter_2);
    _animator_sh_3 = controller_of(_go_shooter_3);
    SetupAnimations();
}

void ShootingManager::Pose(int looking) {
    const engine::Handle<engine::Object>* gunmen[] = {&_go_shooter_1, &_go_shooter_2, &_go_shooter_3};
    const engine::Handle<engine::AnimationController>* animators[] = {&_animator_sh_1, &_animator_sh_2,
                                                                      &_animator_sh_3};
    for (int i = 0; i < 3; ++i) {
        const auto& animator = *animators[i];
        // Checked on every pose, because a gunman can go while the cycle is running.
        if (!*gunmen[i] || !animator) continue;
        const bool looks = looking == i + 1;
        // The two flags are written together as opposites, so neither is left over from the pose
        // before.
        animator->set_bool("sh_lookingAround", looks);
        animator->set_bool("sh_gunplay", !looks);
    }
}

void ShootingManager::SetupAnimations() {
    Pose(0);
    invoke("PresetOne", short_turn, [this] { PresetOne(); });
}

void ShootingManager::PresetOne() {
    Pose(1);
    invoke("PresetTwo", short_turn, [this] { PresetTwo(); });
}

void ShootingManager::PresetTwo() {
    Pose(2);
    // The second gunman looks around for 5.5 s and the others for 1.5 s each, so a round lasts 8.5
    // s.
    invoke("PresetThree", long_turn, [this] { PresetThree(); });
}

void ShootingManager::PresetThree() {
    Pose(3);
    invoke("PresetOne", short_turn, [this] { PresetOne(); });
}

void ShootingManager::check_wiring(engine::Wiring& wiring) const {
    wiring.required("_go_shooter_1", _go_shooter_1);
    wiring.required("_go_shooter_2", _go_shooter_2);
    wiring.required("_go_shooter_3", _go_shooter_3);
}
