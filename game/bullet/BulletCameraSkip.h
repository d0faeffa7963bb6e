#pragma once
// A tap while the bullet camera rides the kill shot skips to the impact:
// the shot plays on at normal speed until it strikes, and the strike itself
// is seen in slow motion as always. Only the flight is skipped; what the
// bullet meets is what it would have met.

#include "engine/core/component.h"
#include "engine/core/handle.h"

class AS_ActionCamera;

class BulletCameraSkip : public engine::Component {
    ENGINE_COMPONENT(BulletCameraSkip)
public:
    engine::Handle<AS_ActionCamera> ActionCam;

    // The final-kill preset's ride on `bullet` has begun.
    void ShotRiding(engine::Object& bullet);
    // The kill shot's bullet is in the air and the camera rides with it.
    bool Riding() const;
    // Back to normal speed until the strike; a no-op unless riding.
    void Skip();

private:
    void check_wiring(engine::Wiring& wiring) const override;
    void update() override;

    // The bullet being ridden, until the ride is over.
    engine::Handle<engine::Object> ridden;
    // The ride being skipped: a tap skips once.
    bool skipping = false;
};
