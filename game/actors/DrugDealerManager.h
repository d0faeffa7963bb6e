#pragma once
// The drug deal: the supplier and the receiver walk to their meeting with
// the briefcase in the supplier's hand; when they meet (lvlSixScript) they
// swap it in a short exchange pose, then walk off along their escape routes,
// each steered by its DrugPlayer.

#include "engine/core/component.h"

namespace engine {
class AnimationController;
}
class DrugPlayer;

class DrugDealerManager final : public engine::Component {
    ENGINE_COMPONENT(DrugDealerManager)
public:
    engine::Handle<engine::Object> _go_drugSupplier;
    engine::Handle<engine::Object> _go_drugReciver;
    engine::Handle<DrugPlayer> _drugPlayer;
    engine::Handle<DrugPlayer> _drugPlayer2;
    // The briefcase model in each dealer's hand.
    engine::Handle<engine::Object> _go_Supplier_briefcase;
    engine::Handle<engine::Object> _go_Reciver_briefcase;
    engine::Handle<engine::AnimationController> _animator_supplier;
    engine::Handle<engine::AnimationController> _animator_reciver;

    void BriefCaseStarting();
    // From the meeting point's volume.
    void OnSupplierReciverMeeting();
    void BriefCaseChanginfProcess();
    void BriefCaseExchanage() {}
    // 0.5 s after the meeting: both walk on.
    void RunAgain();

private:
    void on_start() override;
    void check_wiring(engine::Wiring& wiring) const override;

    // Sets a bool on both dealers' controllers.
    void SetOnBoth(const char* name, bool value);
};
