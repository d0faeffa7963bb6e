/*
 * Passes the first trigger entry on to the DrugDealerManager found at start and ignores later
 * ones.
 */
#include "game/actors/lvlSixScript.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/actors/DrugDealerManager.h"
#include "game/actors/TriggerVolume.h"

void lvlSixScript::on_start() {
    _drugdealermanager = world().find_first<DrugDealerManager>();
    _b_meatingDone = false;
}

void lvlSixScript::on_trigger_enter(engine::Collider& /*other*/) {
    // No tag is tested, so whatever enters first uses up the meeting.
    if (_b_meatingDone) return;
    engine::log::chatter(engine::LogLevel::info, "stop Running Animation");
    if (_drugdealermanager) _drugdealermanager->OnSupplierReciverMeeting();
    // Set even when there was no manager to tell.
    _b_meatingDone = true;
}

void lvlSixScript::check_wiring(engine::Wiring& wiring) const { CheckTriggerVolume(object(), wiring); }
