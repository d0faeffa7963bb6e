/*
 * Fails the mission by two separate routes: an enemy entering the trigger whose
 * SucideBomberManager is flagged as the only one left, or a running total fed through
 * CheckIfBothReached. The trigger route leaves that total alone. Both end in LevelFailed on the
 * gunCustom found at start.
 */
#include "game/actors/lvl9.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/actors/SucideBomberManager.h"
#include "game/actors/TriggerVolume.h"
#include "game/mission/gunCustom.h"

namespace {
constexpr std::int32_t both_bombers = 2;
}  // namespace

void lvl9::on_start() {
    _guncustom = world().find_first<gunCustom>();
    _i_noOfEnemiesReached = 0;
}

void lvl9::on_trigger_enter(engine::Collider& other) {
    engine::log::chatter(engine::LogLevel::info, "zzzzzzzz");
    if (!other.object().compare_tag("Enemy")) return;
    // Another target passing through the goal is no bomber: nothing to check.
    SucideBomberManager* bomber = other.object().get_component<SucideBomberManager>();
    // A tagged visitor without the component empties the handle instead of leaving the previous
    // bomber in it.
    _SucideBomberManager = bomber ? engine::Handle<SucideBomberManager>(*bomber) : engine::Handle<SucideBomberManager>();
    if (bomber && bomber->_b_imtheonlyoneleft) _guncustom->LevelFailed();
}

void lvl9::CheckIfBothReached(std::int32_t no) {
    _i_noOfEnemiesReached += no;
    // The test is for equality: two calls with 1 fail the mission on the second.
    if (_i_noOfEnemiesReached == both_bombers) _guncustom->LevelFailed();
}

void lvl9::check_wiring(engine::Wiring& wiring) const { CheckTriggerVolume(object(), wiring); }
