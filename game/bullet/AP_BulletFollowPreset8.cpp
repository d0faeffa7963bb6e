/*
 * Stages a shot through the bullet's callbacks, each of which changes the shared ActionCam and
 * then hands on to the AS_ActionPreset base. FirstDetected moves the view from the scope to the
 * rig the bullet carries and starts two routines, TargetDetected leaves that rig behind, and
 * TargetHited turns it to the struck target. One routine removes a bullet that flies too long; the
 * other waits for the bullet to be gone, by whatever cause, and then brings the scope back. The
 * callbacks do nothing without an ActionCam.
 */
#include "game/bullet/AP_BulletFollowPreset8.h"

#include <string>

#include "engine/animation/animation_controller.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/screen_effects.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Bullet.h"
#include "game/bullet/AS_BulletHiter.h"
#include "game/bullet/BulletCameraSkip.h"
#include "game/bullet/KillReplay.h"
#include "game/bullet/actionCam.h"
#include "game/mission/gunCustom.h"

namespace {
constexpr const char* camera_return_routine = "WapasAjaoCameraKJunoonSe";
constexpr const char* scope_back_routine = "ScopeBackOnceBulletIsGone";
constexpr const char* rig_state = "CustomBulletCam";
constexpr const char* view_camera_name = "FPSCamera";
constexpr const char* rifle_camera_name = "GunView";
constexpr const char* mission_object_name = "tovinCustomManager";

constexpr float lerp_start = 1.7f;
constexpr float detected_time_scale = 0.05f;
constexpr float approach_time_scale = 0.03f;
constexpr float hit_time_scale = 0.1f;
// Slow-motion lengths are real seconds on ActionCam's timer. At 15, the slow motion of a detection
// outlasts the 10 seconds of camera_return_seconds, so time does not speed up before that wait is
// over.
constexpr float detected_slow_seconds = 15.0f;
constexpr float approach_slow_seconds = 15.0f;
constexpr float hit_slow_seconds = 1.0f;
constexpr float rig_blur_amount = 0.7f;
constexpr float detected_fov = 30.0f;
constexpr float hit_fov = 65.0f;
// Units per second the bullet flies its last stretch at.
constexpr float approach_speed = 50.0f;
constexpr float hit_action_seconds = 10.0f;
constexpr double camera_return_seconds = 10.0;

// A scene that lacks what the bullet camera needs is broken: the sequence stops there.
template <class T>
T& part_of(engine::Object& holder) {
    T* found = holder.get_component<T>();
    if (!found) throw engine::MissingReference(holder.name() + " has no " + engine::type_name<T>());
    return *found;
}

engine::Object& named(engine::World& world, const char* name) {
    engine::Object* found = world.find(name);
    if (!found) throw engine::MissingReference(std::string("no object named ") + name);
    return *found;
}
}  // namespace

void AP_BulletFollowPreset8::Shoot(engine::Object& bullet) {
    if (!ActionCam || !get_component<AP_BulletFollowPreset8>()) return;
    AS_Bullet& flight = part_of<AS_Bullet>(bullet);
    // The routine is started on the bullet's own component, not on this preset.
    flight.start_routine("StartLerp", flight.StartLerp(lerp_start));
}

// Both cameras are looked up by name on each call, and a missing one throws MissingReference.
void AP_BulletFollowPreset8::SetScopeCamerasEnabled(bool enabled) {
    part_of<engine::Camera>(named(world(), view_camera_name)).set_enabled(enabled);
    part_of<engine::Camera>(named(world(), rifle_camera_name)).set_enabled(enabled);
}

void AP_BulletFollowPreset8::FirstDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) {
    if (!ActionCam) return;
    // The view is switched over only when no action is under way. A further detection during the
    // action skips this block but still reaches the base class and the routines below.
    if (!ActionCam->InAction) {
        // Sets the scale at once. Plain Slowmotion would ease from 1 through 0.525 and 0.2875, and
        // the bullet would cover much of its way in those first frames.
        ActionCam->SlowmotionNow(detected_time_scale, detected_slow_seconds);
        engine::Object& rig = *bullet.CustomCamAnim;
        auto& blur = part_of<engine::MotionBlur>(rig);
        blur.set_enabled(false);
        blur.blur_amount = rig_blur_amount;
        rig.set_active(true);
        part_of<engine::AnimationController>(rig).play(rig_state);
        engine::log::chatter(engine::LogLevel::info, "ye chal ra hai mere pas");
        ActionCam->MainCamera->set_enabled(false);
        ActionCam->motionBlur->set_enabled(false);
        SetScopeCamerasEnabled(false);
        part_of<gunCustom>(named(world(), mission_object_name)).OffIngameUIOnShooting();
        // Without blending the camera's own field of view jumps to 30 along with its target, so
        // cameraUpdate has no difference left to ease over.
        ActionCam->SetFOV(detected_fov, false);
        // A tap may skip this ride, and the completion panel can show it again.
        if (auto* skip = ActionCam->object().get_component<BulletCameraSkip>()) skip->ShotRiding(bullet.object());
        if (KillReplay* replay = world().find_first<KillReplay>()) replay->ShotRiding(bullet.object(), target.object());
    }
    AS_ActionPreset::FirstDetected(bullet, target, point);
    start_routine(camera_return_routine, WapasAjaoCameraKJunoonSe());
    // Stops an earlier wait first, so that a second detection does not leave two routines both
    // handing the view back.
    stop_routines(scope_back_routine);
    start_routine(scope_back_routine, ScopeBackOnceBulletIsGone(bullet.object(), bullet.CustomCamAnim));
}

void AP_BulletFollowPreset8::TargetDetected(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) {
    if (!ActionCam) return;
    // Once ActionCam has HitTarget set, the approach is not staged again; ClearTarget resets it.
    if (!ActionCam->HitTarget) {
        ActionCam->SlowmotionNow(approach_time_scale, approach_slow_seconds);
        engine::Object& rig = *bullet.CustomCamAnim;
        // This blur sits on the bullet or its children, while FirstDetected sets the one on the
        // rig itself.
        auto* blur = bullet.get_component_in_children<engine::MotionBlur>();
        if (!blur) throw engine::MissingReference("the bullet carries no motion blur");
        blur->blur_amount = rig_blur_amount;
        part_of<engine::RadialBlur>(rig).set_enabled(false);
        auto& body = part_of<engine::Rigidbody>(bullet.object());
        // Replaces the flight velocity and, with gravity off, keeps the path straight. At a time
        // scale of 0.03, 50 units per second is 1.5 units per real second, or about 15 units
        // during the 10-second wait.
        body.set_velocity(bullet.transform().forward() * approach_speed);
        body.use_gravity = false;
        part_of<engine::AnimationController>(rig).set_enabled(false);
        // Once detached, the rig no longer moves with the bullet and is not removed with it, so
        // ScopeBackOnceBulletIsGone has to destroy it.
        rig.transform().set_parent(nullptr);
        part_of<engine::DepthOfField>(rig).focus = bullet.object();
        // This is also the mark WapasAjaoCameraKJunoonSe checks before it removes a bullet: a rig
        // watching the bullet means the last stretch has begun.
        part_of<actionCam>(rig).ObjectLookAt = bullet.object();
    }
    AS_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_BulletFollowPreset8::TargetHited(AS_Bullet& bullet, AS_BulletHiter& target, engine::Vec3 point) {
    if (!ActionCam) return;
    engine::Object& rig = *bullet.CustomCamAnim;
    // Repeats the detaching done in TargetDetected, so the rig stays in the air even if a hit
    // comes without an approach.
    part_of<engine::AnimationController>(rig).set_enabled(false);
    part_of<engine::DepthOfField>(rig).focus = target.object();
    part_of<engine::MotionBlur>(rig).set_enabled(false);
    part_of<engine::RadialBlur>(rig).set_enabled(false);
    rig.transform().set_parent(nullptr);
    // The rig now watches the target instead of the bullet, so a bullet still present when the
    // wait ends is no longer spared.
    part_of<actionCam>(rig).ObjectLookAt = target.object();

    engine::Camera& own = *ActionCam->MainCamera;
    own.set_enabled(false);
    own.field_of_view = hit_fov;
    ActionCam->motionBlur->set_enabled(false);
    ActionCam->TimeDuration = hit_action_seconds;
    ActionCam->CollisionEnabled = true;
    // The action's fields are written directly here; ActionBullet would also switch ActionCam's
    // own camera on, which was just turned off in favour of the rig.
    ActionCam->InAction = true;
    ActionCam->SlowmotionNow(hit_time_scale, hit_slow_seconds);
    ActionCam->ObjectFollowing = target.object();
    ActionCam->Follow = true;
    ActionCam->ObjectLookAt = target.object();
    AS_ActionPreset::TargetHited(bullet, target, point);
    start_routine(camera_return_routine, WapasAjaoCameraKJunoonSe());
}

engine::Routine AP_BulletFollowPreset8::WapasAjaoCameraKJunoonSe() {
    // Waits in real time: at a scale of 0.05, ten seconds of game time would last 200 real
    // seconds.
    engine::log::chatter(engine::LogLevel::info, "Bullet camera: back to the scope in 10 s if the bullet is still flying");
    co_await engine::wait_real_seconds(camera_return_seconds);

    // A bullet on its last stretch toward the target it announced (the rig
    // watches it) takes longer than the wait at its slow approach; it is never
    // cut short, so the shot can still land. Any other is removed, and the
    // scope comes back as it goes.
    engine::Object* flying = world().find(live_bullet_name);
    // Nothing to remove; the scope's return is left to the other routine.
    if (!flying) co_return;
    const auto* flight = flying->get_component<AS_Bullet>();
    const actionCam* rig =
        flight && flight->CustomCamAnim ? flight->CustomCamAnim->get_component<actionCam>() : nullptr;
    // A bullet without an AS_Bullet part, or whose rig is missing, gives a null rig here and is
    // removed like any other.
    if (rig && rig->ObjectLookAt == engine::Handle<engine::Object>(*flying)) co_return;
    world().destroy(*flying);
}

// The handles are taken by value so the routine keeps its own copies across frames; a handle tests
// false once its object is gone, which ends the wait.
engine::Routine AP_BulletFollowPreset8::ScopeBackOnceBulletIsGone(engine::Handle<engine::Object> bullet,
                                                                  engine::Handle<engine::Object> rig) {
    while (bullet) co_await engine::next_frame();
    // The shot made the mission's last kill: the struck target stays in view
    // behind the result screens.
    gunCustom& mission = part_of<gunCustom>(named(world(), mission_object_name));
    // Relies on the kill being counted before the bullet is gone. With 3 kills needed, a count of
    // 3 ends here and a count of 2 brings the scope back.
    if (static_cast<float>(mission.EnimiesKilledThisLevel) >= mission._f_NoOfEnimiesToKillThisLevel) co_return;
    // A rig left in the air (it stayed behind on the last stretch or at the
    // hit) would go on drawing over the scope.
    if (rig) world().destroy(*rig);
    ActionCam->MainCamera->set_enabled(true);
    SetScopeCamerasEnabled(true);
    mission.OpeningIngamePanelAgain();
}
