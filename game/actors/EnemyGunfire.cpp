/*
 * Times an enemy's visible shots by polling its pose each frame. The clock time of the coming shot
 * is kept in next_, where 0 means no burst is under way; leaving the pose or dying resets it, so a
 * later burst draws a fresh opening delay.
 */
#include "game/actors/EnemyGunfire.h"

#include "engine/animation/animation_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/wiring.h"
#include "engine/core/world.h"
#include "game/actors/DamageManager.h"

namespace {
constexpr float flash_life = 0.5f;
}  // namespace

void EnemyGunfire::update() {
    if (!animator || !animator->get_bool(firingPose) || (body && body->hp <= 0)) {
        next_ = 0.0f;
        return;
    }
    const auto now = static_cast<float>(clock().time());
    if (next_ == 0.0f) next_ = now + random().range(0.0f, 0.5f);
    if (now < next_) return;
    // Counted from now, not from the missed due time, so a long frame gives one shot: with the
    // defaults, firing at 10.0 s puts the next between 11.6 and 13.2 s.
    next_ = now + random().range(min_interval, max_interval);
    ++shots_fired;
    if (source && shot) source->play_one_shot(shot);
    if (MuzzleFX && MuzzlePoint) {
        engine::Transform& muzzle = MuzzlePoint->transform();
        engine::Object& flash = world().instantiate(*MuzzleFX, muzzle.position(), muzzle.rotation(), &muzzle);
        world().destroy(flash, flash_life);
    }
}

void EnemyGunfire::check_wiring(engine::Wiring& wiring) const {
    wiring.required("animator", animator);
    wiring.required("source", source);
}
