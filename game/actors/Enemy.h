#pragma once
// A human enemy of the city missions (soldier, guard, criminal): holds a
// scene-chosen pose, walks forward, optionally steers around a waypoint loop,
// falls under its own gravity through its character controller and, once the
// level alerts it, turns to the sniper, looks around, then shoots while the
// mission controller wears the player's health down. Hit points and death
// belong to the body's DamageManager.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class AnimationController;
class CharacterController;
class Collider;
class Rigidbody;
struct AudioClip;
}  // namespace engine
class gunCustom;
class LevelManager;

class Enemy final : public engine::Component {
    ENGINE_COMPONENT(Enemy)
public:
    // The starting pose; each member's name is also the animation bool it turns on.
    enum class _animationType : int {
        idle,
        Running,
        hostage,
        walkingGun,
        forwardRun,
        simpleWalk,
        hostageVictim,
        idleshooting,
        humanoidIdle,
        fightIdle,
        angryGesture,
        sittingSniper,
        cardrive,
    };

    _animationType _animationTpyes = _animationType::idle;
    float GravityMult = 1.0f;
    // Vertical speed in units/s, negative downwards.
    float fallvelocity = 0.0f;
    // Drift through the character controller; y is overwritten by fallvelocity every frame.
    engine::Vec3 moveDirection{0.0f};
    // The body's own node; left empty in the scene it becomes this object.
    engine::Handle<engine::Object> Myself;
    // Multiplier of the character-controller move.
    float Speed = 3.0f;
    engine::Handle<engine::CharacterController> characterController;
    // The waypoint loop, in visiting order.
    std::vector<engine::Handle<engine::Object>> waypoint;
    std::int32_t currentIndex = 0;
    // Last facing computed toward the current waypoint.
    engine::Quat lookPos = engine::math::identity();
    float _f_rotationSpeed = 1.1f;
    // Forward walking speed in units/s.
    float speed = 1.0f;
    engine::Handle<engine::AnimationController> _animator;
    // While set, the walking and steering are skipped.
    bool _b_killTheEnemyNow = false;
    // The sniper the soldier turns to when alerted.
    engine::Handle<engine::Object> _playerMe;
    engine::Handle<gunCustom> _guncustom;
    // Playback speed applied at start; 0 freezes the animation.
    float _f_AnimationSpeed = 0.0f;
    // A waypoint was just counted; further waypoint contacts wait until it clears.
    bool _b_InAnyCollider = false;
    bool _b_FollowWayPoint = false;
    // Scene data: while false, gravity accumulates in fallvelocity.
    bool isGrounded = false;

    // Scene data the soldier carries but does not act on.
    float Slip = 10.0f;
    std::vector<std::shared_ptr<const engine::AudioClip>> footstepSound;
    engine::Vec3 targetPosition{0.0f};
    int timethink = 0;
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    int state = 0;
    engine::Handle<engine::Object> humanbody;
    bool changeDirection = false;
    float journeyLength = 0.0f;
    engine::Handle<engine::Rigidbody> _rb;
    engine::Handle<LevelManager> _levelManager;
    float DistanceToGround = 0.1f;

    // Clears the waypoint guard; called 1.5 s after a contact ends.
    void SetTriggersSomeLate();
    // The level's alert: face the sniper, look around, shoot 2.5 s later, and
    // start one more health drain on the mission controller.
    void LookAtTheSniperAndShoot();
    void startShooting();
    // For scene events: follow the waypoints in the running pose.
    void StartRunningNow();
    void SetSpeedsOfAnimations();
    void SetAnimationSpeedToThis(float _publicAnimationspeed);

private:
    void on_start() override;
    void update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

    void SteerTowardCurrentWaypoint(float dt);
};
