#pragma once
// The bullet of one shot. It flies as a real physics body launched at
// MuzzleVelocity along its forward direction, pushed by the wind and (when its
// body uses gravity) by gravity, and decides itself what it hits: every physics
// step it casts a ray over the stretch it has just flown, sorts what the ray
// struck by distance from the launch point and processes each new collider as
// a hit (effects, a push, the hit zone's OnHit, the damage and hit messages).
// It tells the action camera's preset about its flight: Shoot at creation,
// FirstDetected when a predicted path crosses a hit zone, TargetDetected when a
// hit zone comes within the look-ahead ray, TargetHited for each in-flight zone
// hit and OnBulletDestroy when it ends. A predicted path also locks the bullet
// onto the zone it crosses, and while Homing it steers straight at that point.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/time/routine.h"

namespace engine {
class Collider;
class PhysicsSystem;
class Rigidbody;
struct RaycastHit;
}  // namespace engine
class AS_ActionPreset;
class AS_BulletHiter;
class DamageManager;
class Enemy;
class LevelManager;
class gunCustom;

// One struck collider of a hit ray while the ray's hits are sorted.
struct casthit {
    // Position of the hit in the ray's unsorted hit list.
    std::int32_t index = 0;
    // Distance from the launch point to the hit point.
    float distance = 0.0f;
    // The struck collider's object name.
    std::string name;
};

class AS_Bullet final : public engine::Component {
    ENGINE_COMPONENT(AS_Bullet)
public:
    // Impact effect of a hit on an object without a hit zone.
    engine::Handle<engine::Object> ParticleHit;
    // Impact effects stay attached to the struck collider's node.
    bool ParticleSticky = false;
    // Steer toward the locked target while one is set.
    bool Homing = true;
    // Sent, as a float, with the damage message.
    std::int32_t Damage = 10;
    // Message sent up from a struck collider.
    std::string DamageMethodName = "ApplyDamage";
    // Message sent up from the bullet itself.
    std::string DoHitMethodName = "DoHit";
    // Launch speed, units per second; also the speed while homing.
    float MuzzleVelocity = 790.0f;
    // Seconds (scaled) after the launch at which the bullet is removed.
    float LifeTime = 3.0f;
    // Seconds (scaled) between the bullet ending and its removal.
    float DestroyDuration = 2.0f;
    // Push given to a struck physics body.
    std::int32_t HitForce = 30;
    // Most hits one bullet processes.
    std::int32_t HitCountMax = 10;
    // The bullet ends on its first processed hit.
    bool DestroyWhenHit = true;
    // Length of the look-ahead ray cast in flight.
    float RunningRaylength = 40.0f;
    // Length of the hit ray cast from the launch point at launch.
    float FirstRaylength = 20.0f;
    // One-unit steps of the trajectory prediction; length of the straight detection ray.
    float DetectorLength = 2000.0f;
    // Colliders with these tags are never hit nor detected.
    std::vector<std::string> IgnoreTag{"Player"};
    // A hit on a collider with one of these tags ends the bullet.
    std::vector<std::string> DestroyerTag{"scene"};
    // Wind acceleration, units per second squared; taken from the level's environment at creation.
    engine::Vec3 WindSpeed{0.0f};
    // How hard the environment's wind pushes this bullet (see the bullet template).
    float WindScale = 1.0f;
    // Debug line template: when set, every hit ray is drawn for inspection.
    engine::Handle<engine::Object> lineRenderer;
    float HitDistance = 0.0f;

private:
    // A hit was processed by an in-flight ray.
    bool hited = false;
    // A hit was processed by the first ray at launch; no more detection or hit notifications.
    bool firsthited = false;
    // The bullet has ended; no more rays are cast.
    bool destroyed = false;
    // The action camera's preset for this bullet.
    engine::Handle<AS_ActionPreset> actionPreset;

public:
    // The bullet has not ended yet: it flies, and may still hit.
    bool InFlight() const { return !destroyed; }
    // Launch position.
    engine::Vec3 pointShoot{0.0f};
    // Layer mask of the hit rays: every layer but 2, 4, 26, 27 and 29.
    static constexpr std::int32_t ignoreWalkThru = -738197525;

private:
    engine::Vec3 initialPosition{0.0f};
    engine::Vec3 initialVelocity{0.0f};
    engine::Vec3 initialDirection{0.0f};
    // Every collider this bullet has already hit.
    std::vector<engine::Handle<engine::Collider>> hittedList;
    // Object of the hit zone the trajectory prediction found.
    engine::Handle<engine::Object> targetLocked;
    // Predicted hit point minus the locked object's position.
    engine::Vec3 targetLockedOffset{0.0f};
    engine::Handle<engine::Rigidbody> rigidBodyComp;
    engine::Handle<gunCustom> _gunCustom;
    engine::Handle<DamageManager> _damageManager;
    engine::Handle<Enemy> _enemy;
    // Point of the latest hit on an object without a hit zone.
    engine::Vec3 bulletsHitPosition{0.0f};
    engine::Handle<LevelManager> _levelManager;

public:
    bool startLerp = true;
    // The bullet-camera rig of the bullet-follow preset.
    engine::Handle<engine::Object> CustomCamAnim;

private:
    bool hasTarget = false;
    // Distance moved since the last physics step, at least 0.2.
    float runningmMagnitude = 0.0f;
    // Position at the end of the latest physics step.
    engine::Vec3 latestPosition{0.0f};
    std::int32_t hitcount = 0;
    bool isFinalHit = false;
    // TargetDetected has been sent (once per bullet at most).
    bool targetdetected = false;

public:
    // Casts one hit ray (the first one from the launch point, or the stretch
    // just flown) and processes its hits; true when at least one was processed.
    bool RayShoot(bool first);
    // Walks the ballistic path from the launch point and locks onto the first
    // hit zone it crosses.
    void PredictionTrajectory();
    // One step of the prediction; the last two arguments are not used.
    bool RayPrediction(engine::Vec3 lastpos, engine::Vec3 currentpos, engine::Vec3 initialPosition, float delta);
    // Straight detection ray, for a bullet that does not use gravity.
    void FirstDetectTarget();
    // Forward look-ahead ray that announces TargetDetected.
    void RunningDetectTarget();
    // False when `tag` is one of IgnoreTag.
    bool tagCheck(const std::string& tag) const;
    // True when `tag` is one of DestroyerTag.
    bool tagDestroyerCheck(const std::string& tag) const;
    // False for a collider already hit; otherwise remembers it and answers true.
    bool hitedCheck(engine::Collider& collider);
    void CalculateNow();
    void DetectIsThisTheFinalBullet(engine::Object& enemy);
    // Started by the bullet-follow preset when the bullet is created: runs the prediction once.
    engine::Routine StartLerp(float t);

private:
    void on_create() override;
    void on_start() override;
    void fixed_update() override;
    void update() override;

    // Calls the preset's FirstDetected or TargetDetected for every qualifying hit of a straight ray.
    template <class Notify>
    void DetectAlong(float length, Notify&& notify);
    void DrawRay(engine::Vec3 origin, engine::Vec3 direction, float length);
    // RayPrediction against a physics system the caller has looked up once for the whole walk.
    bool PredictionStep(engine::PhysicsSystem& physics, engine::Vec3 lastpos, engine::Vec3 currentpos);
    void ProcessHit(const engine::RaycastHit& hit, engine::Vec3 direction, bool first);
};
