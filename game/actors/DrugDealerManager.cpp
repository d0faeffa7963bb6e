/*
 * Keeps the two dealers of a briefcase swap in step: each pose change goes to both animation
 * controllers together. At start the case shows with the supplier and both walk. The meeting call
 * ends the walk, moves the case across, releases both DrugPlayer components and, after the
 * exchange pose, lets RunAgain restore the walk.
 */
#include "game/actors/DrugDealerManager.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/log.h"
#include "engine/core/wiring.h"
#include "game/actors/DrugPlayer.h"

namespace {
constexpr float exchange_seconds = 0.5f;

// A briefcase model left unset in the scene is skipped, which is why check_wiring does not ask for
// one.
void show(const engine::Handle<engine::Object>& model, bool shown) {
    if (model) model->set_active(shown);
}
}  // namespace

void DrugDealerManager::on_start() {
    if (_go_drugSupplier) _animator_supplier = _go_drugSupplier->get_component<engine::AnimationController>();
    if (_go_drugReciver) _animator_reciver = _go_drugReciver->get_component<engine::AnimationController>();
    // Comes last because it sets poses through the two controllers looked up above.
    BriefCaseStarting();
}

void DrugDealerManager::SetOnBoth(const char* name, bool value) {
    _animator_supplier->set_bool(name, value);
    _animator_reciver->set_bool(name, value);
}

void DrugDealerManager::BriefCaseStarting() {
    show(_go_Supplier_briefcase, true);
    show(_go_Reciver_briefcase, false);
    SetOnBoth("dealerWalking", true);
}

void DrugDealerManager::OnSupplierReciverMeeting() {
    engine::log::chatter(engine::LogLevel::info, "reached to change animation too");
    SetOnBoth("dealerWalking", false);
    SetOnBoth("afterBriefcaseExchange", true);
    // Raised at the meeting itself, so neither DrugPlayer waits for the 0.5 s exchange pose to
    // end.
    _drugPlayer->_b_meatingDone = true;
    _drugPlayer2->_b_meatingDone = true;
    BriefCaseChanginfProcess();
    invoke("RunAgain", exchange_seconds, [this] { RunAgain(); });
}

void DrugDealerManager::BriefCaseChanginfProcess() {
    show(_go_Supplier_briefcase, false);
    show(_go_Reciver_briefcase, true);
}

void DrugDealerManager::RunAgain() {
    SetOnBoth("afterBriefcaseExchange", false);
    SetOnBoth("dealerWalking", true);
}

void DrugDealerManager::check_wiring(engine::Wiring& wiring) const {
    wiring.required("_go_drugSupplier", _go_drugSupplier);
    wiring.required("_go_drugReciver", _go_drugReciver);
    wiring.required("_drugPlayer", _drugPlayer);
    wiring.required("_drugPlayer2", _drugPlayer2);
}
