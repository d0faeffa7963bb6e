/*
 * Turns the stages of an ordinary shot into commands for the shared action camera: Shoot points it
 * at the new bullet, the two detection calls take over the view and slow time, and the hit leaves
 * the camera as it is. The camera's InAction and HitTarget flags decide whether a detection still
 * sets up the view or goes straight to the base class. Without a camera, or with useAnim cleared,
 * a detection returns before the base class is reached.
 */
#include "game/bullet/AP_BulletFollowPreset.h"

#include "engine/core/log.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Bullet.h"

namespace {
constexpr float shot_fov = 20.0f;
constexpr float approach_fov = 100.0f;
constexpr float action_seconds = 10.0f;
constexpr float detected_time_scale = 0.5f;
constexpr float detected_slow_seconds = 3.0f;
constexpr float approach_time_scale = 0.015f;
constexpr float approach_slow_seconds = 10.0f;
constexpr float follow_length_mult = 0.2f;
const engine::Vec3 detected_offset{-1.0f, 0.0f, 0.0f};
const engine::Vec3 approach_offset{1.0f, 0.0f, 0.0f};
}  // namespace

engine::Vec3 AP_BulletFollowPreset::ChasePoint(const AS_Bullet& bullet) const {
    const engine::Transform& t = bullet.transform();
    return t.position() + t.right() * ZoomMulti - t.forward() * ZoomMulti;
}

void AP_BulletFollowPreset::Shoot(engine::Object& bullet) {
    if (!ActionCam || !useAnim) return;
    detected = false;
    ActionCam->FOVTarget = shot_fov;
    // Lets FirstDetected set up the view for this bullet even while an earlier action is still
    // running.
    ActionCam->InAction = false;
    ActionCam->ObjectLookAt = bullet;
    ActionCam->SetPosition(bullet.transform().position(), false);
}

void AP_BulletFollowPreset::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) {
    if (!ActionCam || !useAnim) return;
    if (!ActionCam->InAction) {
        ActionCam->ObjectLookAt = bullet.object();
        ActionCam->Follow = true;
        ActionCam->ActionBullet(action_seconds);
        ActionCam->SlowmotionNow(detected_time_scale, detected_slow_seconds);
        ActionCam->LengthMult = follow_length_mult;
        // Detected serves as the blend flag: while it is false the camera jumps to the chase
        // point, once true it glides there.
        ActionCam->SetPosition(ChasePoint(bullet), ActionCam->Detected);
        ActionCam->CameraOffset = detected_offset;
        detected = true;
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) {
    if (!ActionCam || !useAnim) return;
    if (!ActionCam->HitTarget) {
        ActionCam->FOVTarget = approach_fov;
        ActionCam->Follow = true;
        ActionCam->ActionBullet(action_seconds);
        // Eased, unlike the slowdown at the detection: TimeUpdate halves the gap each frame, so
        // 0.5 becomes 0.2575, then 0.13625, on toward 0.015.
        ActionCam->Slowmotion(approach_time_scale, approach_slow_seconds);
        ActionCam->LengthMult = follow_length_mult;
        ActionCam->SetPosition(ChasePoint(bullet), ActionCam->Detected);
        ActionCam->CameraOffset = approach_offset;
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetHited(AS_Bullet& /*bullet*/, AS_BulletHiter& /*target*/, engine::Vec3 /*point*/) {
    engine::log::chatter(engine::LogLevel::info, "last ni tha tou yaha se mara hai hum ne");
}
