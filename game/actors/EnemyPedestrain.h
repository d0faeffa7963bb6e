#pragma once
// An armed criminal hidden among the city's pedestrians: it walks a waypoint
// loop like a passer-by, stands idle for a moment at every waypoint it
// brushes (the walk goes on beneath the pose), and once alerted turns toward
// the sniper, looks around and shoots while the mission controller wears the
// player's health down. Everything it does needs the body's tag to be Enemy;
// with any other tag only its gravity bookkeeping runs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/time/routine.h"

namespace engine {
class AnimationController;
class CharacterController;
class Rigidbody;
struct AudioClip;
}  // namespace engine
class gunCustom;

class EnemyPedestrain : public engine::Component {
    ENGINE_COMPONENT(EnemyPedestrain)
public:
    float GravityMult = 1.0f;
    // Vertical speed in units/s, negative downwards.
    float fallvelocity = 0.0f;
    // Drift through the character controller; y is overwritten by fallvelocity every frame.
    engine::Vec3 moveDirection{0.0f};
    // The body's own node; left empty in the scene it becomes this object.
    engine::Handle<engine::Object> Myself;
    // Multiplier of the character-controller move.
    float Speed = 3.0f;
    // Clip queued on the body's clip player when Myself was left empty.
    std::string IdlePose = "Idle";
    engine::Handle<engine::CharacterController> characterController;
    // The waypoint loop, in visiting order.
    std::vector<engine::Handle<engine::Object>> waypoint;
    std::int32_t currentIndex = 0;
    // Last facing computed toward the waypoint or the sniper.
    engine::Quat lookPos = engine::math::identity();
    float _f_rotationSpeed = 1.1f;
    // Forward walking speed in units/s.
    float speed = 1.0f;
    engine::Handle<engine::AnimationController> _animator;
    // While set, the walking and steering are skipped; the body's fall sets it.
    bool _b_killTheEnemyNow = false;
    engine::Handle<engine::Object> _playerMe;
    engine::Handle<gunCustom> _guncustom;
    // Scene data: while false, gravity accumulates in fallvelocity.
    bool isGrounded = false;

    // Scene data the walker carries but does not act on.
    float Slip = 10.0f;
    std::vector<std::shared_ptr<const engine::AudioClip>> footstepSound;
    engine::Vec3 targetPosition{0.0f};
    int timethink = 0;
    std::string RunPose = "Run";
    int state = 0;
    engine::Handle<engine::Object> humanbody;
    bool changeDirection = false;
    float _f_movingspeed = 1.0f;
    float startTime = 0.0f;
    float journeyLength = 0.0f;
    engine::Handle<engine::Rigidbody> _rb;
    float DistanceToGround = 0.1f;

    // For scene events: turn toward the sniper, look around, shoot 2.5 s
    // later, and start one more health drain on the mission controller.
    void LookAtTheSniperAndShoot();
    void startShooting();
    // The idle pose shown for a while at a waypoint.
    engine::Routine waypointStay();

private:
    void on_start() override;
    void update() override;
    void on_trigger_enter(engine::Collider& other) override;
    void check_wiring(engine::Wiring& wiring) const override;

    bool IsEnemy() const;
};
