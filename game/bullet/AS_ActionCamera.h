#pragma once
// The action camera of a level: it picks the preset that stages each bullet,
// gives the presets a small camera toolkit (take the screen over from every
// other camera and hand it back, place the camera, look at a point, follow at
// a distance clear of walls and ground, ease the field of view) and owns the
// global time scale and the physics step while an action runs. Its durations
// are real seconds. The pause screen hands time-scale ownership over through
// HaveAnotherTimeSytem. The object always carries a camera of its own: one is
// added, switched off, when the scene did not give it one.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Camera;
class Light;
class MotionBlur;
}  // namespace engine
class AS_ActionPreset;
class FPSController;
class GunHanddle;
class LevelWiseCustomization;
class gunCustom;

class AS_ActionCamera final : public engine::Component {
    ENGINE_COMPONENT(AS_ActionCamera)
public:
    // First entry: the preset of the mission's final kill shot; second: every other shot.
    std::vector<engine::Handle<AS_ActionPreset>> ActionPresets;
    // Field of view, degrees, the camera eases toward.
    float FOVTarget = 0.0f;
    // When set, its position becomes the look-at point every physics step.
    engine::Handle<engine::Object> ObjectLookAt;
    // The object a preset follows.
    engine::Handle<engine::Object> ObjectFollowing;
    // Owner of the latest detected hit zone.
    engine::Handle<engine::Object> ObjectLookAtRoot;
    // Point of the latest hit reported to the base preset.
    engine::Vec3 PositionHit{0.0f};
    engine::Vec3 PositionLookAt{0.0f};
    float Raduis = 5.0f;
    // Length of the current action, real seconds.
    float TimeDuration = 2.0f;
    // Length of the current slow motion, real seconds.
    float SlowTimeDuration = 2.0f;
    std::int32_t PresetIndex = 0;
    bool RandomIndex = true;
    bool InAction = false;
    bool Detected = false;
    bool HitTarget = false;
    float TimeChangeSpeed = 10.0f;
    // Physics step length at normal speed, taken when the camera starts.
    static inline float initialFixedTimeStep = 1.0f;

private:
    // Real time at which the current action started.
    float timeTemp = 0.0f;
    // Real time at which the current slow motion started.
    float slowtimeTemp = 0.0f;
    // Enabled state of every camera, and of its sound listener, at the takeover.
    std::optional<std::vector<bool>> cameraEnabledTemp;
    std::optional<std::vector<bool>> audiolistenerEnabledTemp;
    // Time scale the global time scale eases toward.
    float timeScaleTarget = 1.0f;

public:
    // The takeover is in force: every other camera is kept off.
    bool cameraTemp = false;
    // Keep the camera behind the look-at point at the follow distance.
    bool Follow = false;
    // Base follow distance, world units.
    float Length = 15.0f;
    float LengthMult = 0.0f;

private:
    // Current follow distance: Length x LengthMult, or the distance to a wall.
    float lengthCast = 0.0f;

public:
    // Share of the way to cameraPosition covered per physics step (clamped to 0...1).
    float Damping = 10.0f;
    // Layer the wall and ground rays ignore.
    std::int32_t IgnoreCameraLayer = 11;
    // Extra length of the wall ray beyond the camera.
    float ColliderOffset = 1.0f;
    // Optional; on exactly while MainCamera is.
    engine::Handle<engine::Light> SpotLight;
    // The action camera's own camera, found at start.
    engine::Handle<engine::Camera> MainCamera;

private:
    // The camera owns the time scale right now.
    bool timeSetByASK = false;
    // Normal field of view, the own camera's at start.
    float fovTemp = 0.0f;
    engine::Handle<gunCustom> _gunCustom;
    engine::Handle<FPSController> _FPSController;

public:
    engine::Handle<LevelWiseCustomization> _levelWiseCostomization;

private:
    // The gun holder on the look controller's object, and its gun index at start.
    engine::Handle<GunHanddle> gunUsed;
    std::int32_t gunNumber = 0;

public:
    // The own camera's motion blur, found at start.
    engine::Handle<engine::MotionBlur> motionBlur;

private:
    // Every camera found at the latest takeover or hand-back.
    std::vector<engine::Handle<engine::Camera>> cams;

public:
    // Offset added to the follow position.
    engine::Vec3 CameraOffset{0.0f};
    // Position the camera moves toward.
    engine::Vec3 cameraPosition{0.0f};
    // Offset added to the look-at point.
    engine::Vec3 LookAtOffset{0.0f};
    // Point the camera looks at.
    engine::Vec3 lookAtPosition{0.0f};
    // Keep the wall-avoidance result.
    bool CollisionEnabled = true;
    // A wall lies between the look-at point and the camera.
    bool onWallCollision = false;
    // Another system owns the time scale; the camera then changes it only while it owns it itself.
    bool HaveAnotherTimeSytem = false;
    // A recorded kill shot is being played again: its bullet rides with the
    // final-kill preset whatever the kill count says.
    bool ReplayShot = false;

    // The preset for a new bullet: the first one when this shot completes the
    // mission with a predicted kill, else the second; none when there is no such entry.
    AS_ActionPreset* GetPresets();
    // The finalBreath of the rifle that was current when the camera started.
    bool lastRemainingHealthOfEnemy() const;
    // Starts an action of `actionduration` real seconds and takes the screen over.
    void ActionBullet(float actionduration);
    void setTarget();
    // Switches every camera and its sound listener off, remembering their states.
    void CameraActive();
    // Gives the cameras and listeners their remembered states back.
    void CameraRestore();
    // Ends an action and hands the screen back; the time scale is left alone.
    void ClearTarget();
    void SetPosition(engine::Vec3 position, bool blend);
    void SetPositionDistance(engine::Vec3 position, bool blend);
    void SetLookAtPosition(engine::Vec3 pos);
    void SetFOV(float target, bool blend);
    void ResetFOV();
    // Unit vector from point2 toward point1.
    engine::Vec3 Direction(engine::Vec3 point1, engine::Vec3 point2) const;
    // Eases the time scale toward `timescale` for `slowduration` real seconds.
    void Slowmotion(float timescale, float slowduration);
    // As Slowmotion, with the time scale set at once.
    void SlowmotionNow(float timescale, float slowduration);
    // As Slowmotion, unless `timescale` is the current target already.
    void SlowmotionOnce(float timescale, float slowduration);
    void TimeSet(float scale);
    void TimeSetNow(float scale);

private:
    void on_create() override;
    void on_start() override;
    void update() override;
    void fixed_update() override;

    void TimeUpdate();
    // The time scale and, scaled with it, the physics step, at once.
    void SetTimeScaleNow(float scale);
    void cameraUpdate();
    void cameraCollision();
    float now() const;
    // Every camera on an active object of the scene, enabled or not, in hierarchy order.
    std::vector<engine::Handle<engine::Camera>> SceneCameras() const;
};
