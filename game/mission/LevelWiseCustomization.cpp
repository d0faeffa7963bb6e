/*
 * Carries out the one-off behaviours of single levels by switching tweens and animators off or
 * turning enemies on the player. LevelEventsRelay reaches the methods through its name table. Only
 * the two alerts keep a flag; the others set a switch to a fixed value, so a second call changes
 * nothing.
 */
#include "game/mission/LevelWiseCustomization.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/object.h"
#include "engine/core/wiring.h"
#include "engine/ui/tween.h"
#include "game/actors/Enemy.h"
#include "game/mission/gunCustom.h"

namespace {
// The flag comes by reference, so each level keeps its own. The handles are followed untested,
// hence all_set on both lists in check_wiring.
void alert_once(std::vector<engine::Handle<Enemy>>& enemies, bool& alerted) {
    if (alerted) return;
    for (const auto& e : enemies) e->LookAtTheSniperAndShoot();
    alerted = true;
}
}  // namespace

void LevelWiseCustomization::Level_11_StopHelicopterMotion() {
    _go_Helicopter->get_component<engine::PositionTween>()->set_enabled(false);
}

void LevelWiseCustomization::Level_12_AlertEnemies() { alert_once(_Enemies, level12EnemiesAlertd); }

void LevelWiseCustomization::Level_13_AlertEnemies() { alert_once(_Enemies13, level13EnemiesAlerted); }

void LevelWiseCustomization::Level_14_StopTheirMotion() {
    for (const auto& e : _Enemies14) {
        // Unset entries are skipped, so check_wiring asks only for a list that is not empty.
        if (!e) continue;
        if (auto* animator = e->object().get_component<engine::AnimationController>()) animator->set_enabled(false);
        // Frozen in the pose is frozen in place too: a figure must not glide on.
        e->_b_killTheEnemyNow = true;
    }
}

void LevelWiseCustomization::Level_15_StopJeep() { _Jeep->set_enabled(false); }

void LevelWiseCustomization::check_wiring(engine::Wiring& wiring) const {
    wiring.required("_go_Helicopter", _go_Helicopter);
    wiring.required("_gunCustom", _gunCustom);
    wiring.not_empty("_Enemies", _Enemies);
    wiring.all_set("_Enemies", _Enemies);
    wiring.not_empty("_Enemies13", _Enemies13);
    wiring.all_set("_Enemies13", _Enemies13);
    wiring.not_empty("_Enemies14", _Enemies14);
    wiring.required("_Jeep", _Jeep);
}
