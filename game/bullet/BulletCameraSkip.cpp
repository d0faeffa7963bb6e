#include "game/bullet/BulletCameraSkip.h"

#include "engine/core/wiring.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/bullet/AP_BulletFollowPreset8.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Bullet.h"

bool BulletCameraSkip::Riding() const {
    if (!ActionCam || ActionCam->HitTarget) return false;
    const engine::Object* live = world().find(AP_BulletFollowPreset8::live_bullet_name);
    const AS_Bullet* bullet = live ? live->get_component<AS_Bullet>() : nullptr;
    return bullet && bullet->InFlight() && bullet->CustomCamAnim && bullet->CustomCamAnim->active_in_hierarchy();
}

void BulletCameraSkip::Skip() {
    if (!Riding() || skipping) return;
    skipping = true;
    ActionCam->TimeSetNow(1.0f);
}

void BulletCameraSkip::update() {
    if (!Riding()) {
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
