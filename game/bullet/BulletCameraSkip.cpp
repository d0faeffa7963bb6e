/*
 * Turns the first new touch during a bullet-camera ride into a return to normal time. ShotRiding
 * arms it with a bullet, and update drops that bullet as soon as Riding turns false, before it
 * looks at touches, so a tap after the ride reaches nothing.
 */
#include "game/bullet/BulletCameraSkip.h"

#include "engine/core/wiring.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Bullet.h"

void BulletCameraSkip::ShotRiding(engine::Object& bullet) {
    ridden = bullet;
    skipping = false;
}

bool BulletCameraSkip::Riding() const {
    // A set HitTarget ends the ride even while the bullet object still exists.
    if (!ActionCam || ActionCam->HitTarget || !ridden) return false;
    const AS_Bullet* bullet = ridden->get_component<AS_Bullet>();
    return bullet && bullet->InFlight() && bullet->CustomCamAnim && bullet->CustomCamAnim->active_in_hierarchy();
}

void BulletCameraSkip::Skip() {
    if (!Riding() || skipping) return;
    skipping = true;
    ActionCam->TimeSetNow(1.0f);
}

void BulletCameraSkip::update() {
    // Between rides this costs a handle check a frame.
    if (!ridden) return;
    if (!Riding()) {
        ridden.reset();
        skipping = false;
        return;
    }
    for (const engine::Touch& touch : input().touches())
        if (touch.phase == engine::TouchPhase::began) {
            Skip();
            return;
        }
}

void BulletCameraSkip::check_wiring(engine::Wiring& wiring) const {
    wiring.required("ActionCam", ActionCam);
}
