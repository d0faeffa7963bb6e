/*
 * Staggers one animation switch across four officers. At start it resolves each officer's
 * AnimationController into a handle, then schedules four timed calls, each setting the policeShoot
 * flag for its own officer. The handles are filled before the calls are scheduled, and each is
 * tested again when its call runs.
 */
#include "game/actors/policeScript.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/wiring.h"

namespace {
// Gives an empty handle both for an unset officer and for one without a controller, so open_fire
// needs a single test.
engine::Handle<engine::AnimationController> controller_of(const engine::Handle<engine::Object>& officer) {
    if (!officer) return {};
    auto* animator = officer->get_component<engine::AnimationController>();
    return animator ? engine::Handle<engine::AnimationController>(*animator)
                    : engine::Handle<engine::AnimationController>();
}

// An officer who is gone by the time his turn comes shoots no more.
void open_fire(const engine::Handle<engine::AnimationController>& animator) {
    if (animator) animator->set_bool("policeShoot", true);
}
}  // namespace

void policeScript::on_start() { DifferentiateBetweenAllCopsAnimations(); }

void policeScript::DifferentiateBetweenAllCopsAnimations() {
    _animator_p1 = controller_of(_go_police_1);
    _animator_p2 = controller_of(_go_police_2);
    _animator_p3 = controller_of(_go_police_3);
    _animator_p4 = controller_of(_go_police_4);
    // Read once here, so changing the field later does not move calls already scheduled.
    const float d = _f_DifferenceTimeBwAnimations;
    invoke("PoliceAnimation_p1", d, [this] { PoliceAnimation_p1(); });
    // Each delay counts from this same moment, hence the multiples: with d at 0.5 the officers
    // start at 0.5, 1, 1.5 and 2 s.
    invoke("PoliceAnimation_p2", 2.0f * d, [this] { PoliceAnimation_p2(); });
    invoke("PoliceAnimation_p3", 3.0f * d, [this] { PoliceAnimation_p3(); });
    invoke("PoliceAnimation_p4", 4.0f * d, [this] { PoliceAnimation_p4(); });
}

void policeScript::PoliceAnimation_p1() { open_fire(_animator_p1); }
void policeScript::PoliceAnimation_p2() { open_fire(_animator_p2); }
void policeScript::PoliceAnimation_p3() { open_fire(_animator_p3); }
void policeScript::PoliceAnimation_p4() { open_fire(_animator_p4); }

void policeScript::check_wiring(engine::Wiring& wiring) const {
    wiring.required("_go_police_1", _go_police_1);
    wiring.required("_go_police_2", _go_police_2);
    wiring.required("_go_police_3", _go_police_3);
    wiring.required("_go_police_4", _go_police_4);
}
