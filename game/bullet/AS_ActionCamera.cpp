/*
 * Runs the camera that shows a shot in flight: it picks the preset for the shot, takes the view
 * from the scene's other cameras and gives it back, and steers time scale, field of view and
 * position. Presets set targets and fields, and the frame and physics callbacks move toward them.
 * update handles time, the end of an action and the takeover, all measured in real seconds.
 * fixed_update places the camera and then looks for walls, and what it finds shapes the next step.
 * cameraTemp marks the span between CameraActive and CameraRestore, during which the saved enabled
 * flags are valid.
 */
#include "game/bullet/AS_ActionCamera.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/screen_effects.h"
#include "game/bullet/AS_ActionPreset.h"
#include "game/bullet/AS_BulletHiter.h"
#include "game/mission/gunCustom.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"

using engine::Vec3;

namespace {
// The time scale covers this share of the way to its target every frame.
constexpr float time_ease_share = 0.5f;
// The field of view covers this share of the way per physics step, times the time scale.
constexpr float fov_ease_share = 0.5f;
// Shortest look-at distance the wall ray is cast over.
constexpr float least_wall_distance = 0.01f;
// The camera stays at least this far above the ground it finds within this ray.
constexpr float ground_clearance = 1.0f;
constexpr float ground_ray_length = 1.0f;
}  // namespace

// --- start ---------------------------------------------------------------------

void AS_ActionCamera::on_create() {
    // Added switched off, so it draws nothing until an action enables it.
    if (!get_component<engine::Camera>()) object().add_component<engine::Camera>().set_enabled(false);
}

void AS_ActionCamera::on_start() {
    for (const auto& preset : ActionPresets)
        if (preset) preset->Initialize();
    engine::Camera* own = get_component<engine::Camera>();
    // The resting field of view, to which ClearTarget and ResetFOV return.
    if (own) fovTemp = own->field_of_view;
    MainCamera = own;
    // Each later physics step is this value times the time scale. Scaling the current step instead
    // would compound from frame to frame.
    initialFixedTimeStep = clock().fixed_delta_time();
    cameraPosition = transform().position();
    _gunCustom = world().find_first<gunCustom>();
    _FPSController = world().find_first<FPSController>();
    if (_FPSController) {
        gunUsed = _FPSController->object().get_component<GunHanddle>();
        if (gunUsed) gunNumber = gunUsed->GunIndex;
    }
    motionBlur = own ? own->object().get_component<engine::MotionBlur>() : nullptr;
}

// --- preset choice -----------------------------------------------------------------

AS_ActionPreset* AS_ActionCamera::GetPresets() {
    // Callers must expect null: it is returned for an empty list, and below for an ordinary shot
    // when there is no second preset.
    if (ActionPresets.empty()) return nullptr;
    if (ReplayShot) return ActionPresets[0].get();
    // Without a mission controller no shot can complete the mission.
    const bool completes_mission =
        _gunCustom &&
        _gunCustom->_f_NoOfEnimiesToKillThisLevel == static_cast<float>(_gunCustom->EnimiesKilledThisLevel + 1);
    // The count must be exactly one short of the goal: with 3 needed, 2 kills pass while 1 or 3 do
    // not. The gun must agree as well, otherwise the shot gets preset 1.
    if (completes_mission && lastRemainingHealthOfEnemy()) {
        engine::log::chatter(engine::LogLevel::error, "yei final goli thi");
        return ActionPresets[0].get();
    }
    if (ActionPresets.size() < 2) return nullptr;
    return ActionPresets[1].get();
}

// Despite its name this reads no health: the answer is the finalBreath flag of the gun at
// gunNumber. The index is tested for being negative before the cast, which would turn -1 into a
// huge number.
bool AS_ActionCamera::lastRemainingHealthOfEnemy() const {
    if (!gunUsed || gunNumber < 0 || static_cast<std::size_t>(gunNumber) >= gunUsed->Guns.size()) return false;
    const engine::Handle<Gun>& gun = gunUsed->Guns[static_cast<std::size_t>(gunNumber)];
    return gun && gun->finalBreath;
}

// --- actions and the takeover ---------------------------------------------------------

void AS_ActionCamera::ActionBullet(float actionduration) {
    TimeDuration = actionduration;
    // update ends the action once this start plus TimeDuration has passed: 3 seconds begun at 20
    // end in the first frame at or after 23.
    timeTemp = now();
    CollisionEnabled = true;
    setTarget();
}

void AS_ActionCamera::setTarget() {
    InAction = true;
    // Must come before the own camera is enabled, because the takeover switches off the cameras it
    // finds in the scene, this one included.
    CameraActive();
    if (engine::Camera* own = get_component<engine::Camera>()) {
        own->set_enabled(true);
        if (auto* listener = own->object().get_component<engine::AudioListener>()) listener->set_enabled(true);
    }
}

// CameraActive and CameraRestore match cameras to saved flags by their place in this list, so the
// order of the walk matters.
std::vector<engine::Handle<engine::Camera>> AS_ActionCamera::SceneCameras() const {
    std::vector<engine::Handle<engine::Camera>> found;
    world().scene().for_each_object([&](engine::Object& o) {
        for (engine::Camera* camera : o.get_components<engine::Camera>()) found.emplace_back(camera);
    });
    return found;
}

void AS_ActionCamera::CameraActive() {
    // A second takeover would save the flags of cameras already switched off and lose the real
    // ones.
    if (cameraTemp) return;
    cams = SceneCameras();
    cameraEnabledTemp.emplace(cams.size(), false);
    audiolistenerEnabledTemp.emplace(cams.size(), false);
    for (std::size_t i = 0; i < cams.size(); ++i) {
        engine::Camera& camera = *cams[i];
        (*cameraEnabledTemp)[i] = camera.enabled();
        auto* listener = camera.object().get_component<engine::AudioListener>();
        // A camera without a listener keeps the false it was filled with.
        if (listener) (*audiolistenerEnabledTemp)[i] = listener->enabled();
        camera.set_enabled(false);
        if (listener) listener->set_enabled(false);
    }
    cameraTemp = true;
    _gunCustom->PanelIngameFALSEWhileShooting();
}

void AS_ActionCamera::CameraRestore() {
    // update calls ClearTarget on every frame after the action's time has run out, so this guard
    // lets only the first call restore anything.
    if (!cameraTemp) return;
    cameraTemp = false;
    cams = SceneCameras();
    // The flags are matched by index, so if the number of cameras changed during the action none
    // of them is applied.
    if (cameraEnabledTemp && !cams.empty() && cameraEnabledTemp->size() == cams.size()) {
        for (std::size_t i = 0; i < cams.size(); ++i) {
            engine::Camera& camera = *cams[i];
            camera.set_enabled((*cameraEnabledTemp)[i]);
            if (auto* listener = camera.object().get_component<engine::AudioListener>())
                listener->set_enabled((*audiolistenerEnabledTemp)[i]);
        }
    }
    if (!_gunCustom->_b_stopDecreaseHealthRoutine) _gunCustom->PanelIngameTRUEWhileShooting();
}

// Ends the action and returns the camera's settings to rest. The time scale is not touched: slow
// motion runs out on its own timer in TimeUpdate. Clearing InAction and HitTarget lets the
// bullet-follow preset stage its next shot.
void AS_ActionCamera::ClearTarget() {
    Follow = false;
    InAction = false;
    Detected = false;
    HitTarget = false;
    ObjectFollowing.reset();
    ObjectLookAt.reset();
    ObjectLookAtRoot.reset();
    LengthMult = 1.0f;
    lengthCast = 0.0f;
    LookAtOffset = Vec3(0.0f);
    CameraOffset = Vec3(0.0f);
    FOVTarget = fovTemp;
    CameraRestore();
}

// --- placing the camera ----------------------------------------------------------------

void AS_ActionCamera::SetPosition(Vec3 position, bool blend) {
    cameraPosition = position;
    // With blend, only the goal changes and cameraUpdate eases toward it by Damping.
    if (!blend) transform().set_position(cameraPosition);
}

void AS_ActionCamera::SetPositionDistance(Vec3 position, bool blend) {
    lengthCast = Length * LengthMult;
    // With no CameraOffset the camera stands lengthCast behind the position along its own view:
    // Length 5 and LengthMult 2 give 10 units. CameraOffset is multiplied by that distance here,
    // whereas cameraUpdate adds it in plain units.
    cameraPosition = position + (CameraOffset - transform().forward()) * lengthCast;
    if (!blend) transform().set_position(cameraPosition);
}

void AS_ActionCamera::SetLookAtPosition(Vec3 pos) {
    // With an object still set, cameraUpdate would overwrite the point on the next physics step.
    ObjectLookAt.reset();
    lookAtPosition = pos;
}

void AS_ActionCamera::SetFOV(float target, bool blend) {
    FOVTarget = target;
    if (blend) return;
    if (engine::Camera* own = get_component<engine::Camera>()) own->field_of_view = FOVTarget;
}

void AS_ActionCamera::ResetFOV() { FOVTarget = fovTemp; }

// The unit vector pointing from point2 toward point1.
Vec3 AS_ActionCamera::Direction(Vec3 point1, Vec3 point2) const { return engine::math::normalized(point1 - point2); }

// --- time ------------------------------------------------------------------------------

float AS_ActionCamera::now() const { return static_cast<float>(clock().real_time()); }

// Sets only the goal and restarts the timer; TimeUpdate does the easing. The timer uses real time,
// so the slowdown does not stretch its own length.
void AS_ActionCamera::Slowmotion(float timescale, float slowduration) {
    timeScaleTarget = timescale;
    timeSetByASK = true;
    SlowTimeDuration = slowduration;
    slowtimeTemp = now();
}

void AS_ActionCamera::SlowmotionNow(float timescale, float slowduration) {
    Slowmotion(timescale, slowduration);
    SetTimeScaleNow(timescale);
}

void AS_ActionCamera::SlowmotionOnce(float timescale, float slowduration) {
    // Compares with the goal, not the current scale, so calling it repeatedly with one value does
    // not keep restarting the timer.
    if (timescale != timeScaleTarget) Slowmotion(timescale, slowduration);
}

void AS_ActionCamera::TimeSet(float scale) {
    timeSetByASK = true;
    timeScaleTarget = scale;
}

void AS_ActionCamera::TimeSetNow(float scale) {
    TimeSet(scale);
    SetTimeScaleNow(scale);
}

void AS_ActionCamera::SetTimeScaleNow(float scale) {
    engine::Clock& c = clock();
    c.set_time_scale(scale);
    // The step follows at once too: a step left at its old length would
    // carry the bullet its normal-speed stretch in the first slow frame.
    c.set_fixed_delta_time(initialFixedTimeStep * c.time_scale());
}

void AS_ActionCamera::TimeUpdate() {
    // When another system governs time, this camera changes the scale only while a request of its
    // own is running.
    if (!timeSetByASK && HaveAnotherTimeSytem) return;
    engine::Clock& c = clock();
    const float current = c.time_scale();
    // Halves the gap each frame: back from 0.05 to 1 it goes 0.525, 0.7625, 0.88125.
    c.set_time_scale(current + (timeScaleTarget - current) * time_ease_share);
    // As many physics steps per real second in slow motion as at normal speed.
    c.set_fixed_delta_time(initialFixedTimeStep * c.time_scale());
    // From here the goal is normal speed. With HaveAnotherTimeSytem set, the early return above
    // then leaves the scale to that system.
    if (now() >= slowtimeTemp + SlowTimeDuration) {
        timeScaleTarget = 1.0f;
        timeSetByASK = false;
    }
}

// --- frame and physics step ----------------------------------------------------------------

void AS_ActionCamera::update() {
    TimeUpdate();
    if (now() >= timeTemp + TimeDuration) ClearTarget();
    if (cameraTemp) {
        const engine::Camera* own = MainCamera.get();
        // Repeated every frame so that a camera enabled by other code during the takeover does not
        // draw over the action. Handles are tested because a camera may have been destroyed since.
        for (const auto& camera : cams)
            if (camera && camera.get() != own) camera->set_enabled(false);
    }
    if (MainCamera && SpotLight) SpotLight->set_enabled(MainCamera->enabled());
}

void AS_ActionCamera::fixed_update() {
    // Uses the wall result of the previous step, which cameraCollision then renews for the next
    // one.
    cameraUpdate();
    cameraCollision();
}

void AS_ActionCamera::cameraUpdate() {
    engine::Transform& t = transform();
    if (onWallCollision) {
        // Against a wall the camera goes straight to the shortened distance without easing. The
        // goal is moved along with it, so easing later resumes from there.
        t.set_position(lookAtPosition - t.forward() * lengthCast);
        cameraPosition = t.position();
    } else {
        // Damping is the share of the way covered per step: 0 stays put and 1 arrives at once.
        t.set_position(engine::math::lerp(t.position(), cameraPosition, engine::math::clamp01(Damping)));
    }
    // Slow motion slows the zoom too: going from 60 to 30 at a scale of 0.1, a step changes it by
    // 1.5, against 15 at normal speed.
    if (engine::Camera* own = get_component<engine::Camera>())
        own->field_of_view += (FOVTarget - own->field_of_view) * (clock().time_scale() * fov_ease_share);
    t.look_at(lookAtPosition + LookAtOffset);
    // When the object is gone the last point is kept, so the camera goes on watching the place
    // where it was.
    if (ObjectLookAt) lookAtPosition = ObjectLookAt->transform().position();
    if (Follow) cameraPosition = CameraOffset + lookAtPosition - t.forward() * lengthCast;
    // Back to the full distance; cameraCollision shortens it again if a wall is still in the way.
    lengthCast = Length * LengthMult;
}

void AS_ActionCamera::cameraCollision() {
    onWallCollision = false;
    const Vec3 look_point = lookAtPosition + LookAtOffset;
    float distance = engine::math::distance(look_point, transform().position());
    if (distance <= 0.0f) distance = least_wall_distance;
    // Caps the ray, so it reaches no farther than Length plus ColliderOffset.
    if (distance > Length) distance = Length;

    engine::PhysicsSystem* physics = engine::PhysicsSystem::of(world());
    if (InAction && physics) {
        auto counts = [&](const engine::RaycastHit& hit) {
            const engine::Object* struck = hit.object.get();
            return struck && struck != &object() && struck->layer() != IgnoreCameraLayer;
        };
        // Cast from the watched point back toward the camera, so it finds the obstacle nearest
        // that point. Only this first hit is judged, and a bullet's hit zone does not count as a
        // wall.
        if (auto wall = physics->raycast(look_point, -transform().forward(), distance + ColliderOffset)) {
            if (counts(*wall) && !wall->object->get_component<AS_BulletHiter>()) {
                lengthCast = wall->distance;
                onWallCollision = true;
            }
        }
        if (auto ground = physics->raycast(transform().position(), -engine::math::up, ground_ray_length)) {
            // Raises only the goal: ground at height 3 puts it at 4, and the next step eases
            // toward it.
            if (counts(*ground)) cameraPosition.y = ground->point.y + ground_clearance;
        }
    }
    if (!CollisionEnabled) onWallCollision = false;
}
