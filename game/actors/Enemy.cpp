/*
 * Drives a walking person by moving the body twice a frame: a forward step of the transform along
 * its own facing, then a character controller move that carries drift and fall. Steering only
 * turns the body toward the current waypoint, so the path bends because the next forward step
 * follows the new facing. Trigger contacts advance the waypoint index under a guard flag that a
 * delayed call clears. The alert works through animation bools and a delayed call, and on_start
 * must have filled the component handles before any of this runs.
 */
#include "game/actors/Enemy.h"

#include <array>
#include <string_view>

#include "engine/animation/animation_controller.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/mission/LevelManager.h"
#include "game/mission/gunCustom.h"

namespace {
// The animation bool of each starting pose, in the order of Enemy::_animationType.
constexpr std::array<std::string_view, 13> pose_bools = {
    "idle",         "Running",      "hostage",   "walkingGun",   "forwardRun",    "simpleWalk", "hostageVictim",
    "idleshooting", "humanoidIdle", "fightIdle", "angryGesture", "sittingSniper", "cardrive",
};

constexpr float gravity = -90.0f;
constexpr float trigger_release_delay = 1.5f;
constexpr float shooting_delay = 2.5f;
}  // namespace

void Enemy::on_start() {
    _b_killTheEnemyNow = false;
    _animator = get_component<engine::AnimationController>();
    const auto pose = static_cast<int>(_animationTpyes);
    // A pose value the scene wrote outside the enumeration turns nothing on.
    if (pose >= 0 && pose < static_cast<int>(pose_bools.size()))
        _animator->set_bool(std::string(pose_bools[static_cast<std::size_t>(pose)]), true);
    currentIndex = 0;
    if (!Myself) Myself = object().handle();
    characterController = get_component<engine::CharacterController>();
    _rb = get_component<engine::Rigidbody>();
    _guncustom = world().find_first<gunCustom>();
    _levelManager = world().find_first<LevelManager>();
    SetSpeedsOfAnimations();
}

void Enemy::update() {
    const float dt = clock().delta_time();
    if (!_b_killTheEnemyNow) {
        // The field speed scales this step and Speed the controller move below; _b_killTheEnemyNow
        // stops only this block, so a dead body still falls.
        transform().translate(engine::math::forward * (speed * dt), engine::Space::self);
        if (_b_FollowWayPoint) SteerTowardCurrentWaypoint(dt);
    }

    moveDirection.y = fallvelocity;
    characterController->move(engine::Vec3(moveDirection.x * Speed, fallvelocity * Speed, moveDirection.z * Speed) *
                              dt);
    // Added after the move, so each frame falls at the speed reached the frame before. With
    // GravityMult 1 and dt 0.02, fallvelocity goes from 0 to -1.8, and the next frame drops 1.8 *
    // 3 * 0.02 = 0.108 units at the default Speed.
    if (!isGrounded) fallvelocity += GravityMult * gravity * dt;
}

void Enemy::SteerTowardCurrentWaypoint(float dt) {
    engine::Transform& body = Myself->transform();
    engine::Vec3 direction =
        waypoint.at(static_cast<std::size_t>(currentIndex))->transform().position() - body.position();
    // Height is dropped so that the body turns toward the waypoint without tilting.
    direction.y = 0.0f;
    // Standing right above or below the waypoint gives no direction: keep the facing
    // instead of snapping to the world's forward for a frame.
    if (engine::math::magnitude(direction) < engine::math::epsilon) return;
    lookPos = engine::math::look_rotation(direction);
    body.set_local_rotation(engine::math::slerp(body.local_rotation(), lookPos, dt * _f_rotationSpeed * 100.0f));
}

void Enemy::on_trigger_enter(engine::Collider& other) {
    if (_b_InAnyCollider) return;
    if (!object().compare_tag("Enemy")) return;
    if (!other.object().compare_tag("WayPoints")) return;
    currentIndex += 1;
    changeDirection = true;
    engine::log::chatter(engine::LogLevel::info, object().name() + " this obj name");
    engine::log::chatter(engine::LogLevel::info, std::to_string(currentIndex) + " its currenr index");
    // Closes the loop after the last waypoint: with three of them, index 2 becomes 3, is logged as
    // 3, then returns to 0.
    if (currentIndex >= static_cast<std::int32_t>(waypoint.size())) currentIndex = 0;
    _b_InAnyCollider = true;
}

void Enemy::on_trigger_exit(engine::Collider& /*other*/) {
    invoke("SetTriggersSomeLate", trigger_release_delay, [this] { SetTriggersSomeLate(); });
}

void Enemy::SetTriggersSomeLate() { _b_InAnyCollider = false; }

void Enemy::LookAtTheSniperAndShoot() {
    const engine::Vec3 sniper = _playerMe->transform().position();
    // The target is taken at height 0, so a body standing well above or below it tilts.
    transform().look_at(engine::Vec3(sniper.x, 0.0f, sniper.z));
    _animator->set_bool("forwardRun", false);
    _animator->set_bool("idle", false);
    _animator->set_bool("lookingAround", true);
    // The pose changes only after this delay, while the health drain below is started at once.
    invoke("startShooting", shooting_delay, [this] { startShooting(); });
    _guncustom->StartDecreasingHwealthNow();
}

void Enemy::startShooting() {
    _animator->set_bool("forwardRun", false);
    _animator->set_bool("idle", false);
    _animator->set_bool("lookingAround", false);
    // EnemyGunfire polls this bool, so its shots can begin from here.
    _animator->set_bool("idleshooting", true);
}

void Enemy::StartRunningNow() {
    _b_FollowWayPoint = true;
    _animator->set_bool("Running", true);
    _animator->set_bool("idle", false);
}

void Enemy::SetSpeedsOfAnimations() { _animator->speed = _f_AnimationSpeed; }

void Enemy::SetAnimationSpeedToThis(float _publicAnimationspeed) { _animator->speed = _publicAnimationspeed; }
