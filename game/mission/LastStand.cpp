/*
 * Compares the mission's kill count with its target every frame and, when one kill remains, alerts
 * the listed enemies that still have health, once.
 */
#include "game/mission/LastStand.h"

#include "engine/core/wiring.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Enemy.h"
#include "game/mission/gunCustom.h"

void LastStand::update() {
    if (_b_Alerted) return;
    const auto target = static_cast<int>(_gunCustom->_f_NoOfEnimiesToKillThisLevel);
    // A target of 5 triggers at 4 kills. Targets below 2 are excluded, or a one-kill mission would
    // alert at 0 kills.
    if (target < 2 || _gunCustom->EnimiesKilledThisLevel != target - 1) return;
    _b_Alerted = true;
    for (const auto& enemy : _Enemies) {
        if (!enemy) continue;
        const auto* body = enemy->get_component<DamageManager>();
        if (body && body->hp > 0) enemy->LookAtTheSniperAndShoot();
    }
}

void LastStand::check_wiring(engine::Wiring& wiring) const {
    wiring.required("_gunCustom", _gunCustom);
    wiring.not_empty("_Enemies", _Enemies);
    wiring.all_set("_Enemies", _Enemies);
}
