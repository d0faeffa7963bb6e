/*
 * Walks an armed figure around a loop of waypoints and turns it into a shooter on alert. Each
 * frame it steps forward and steers toward the current waypoint, while trigger contacts advance
 * the index and start a pause that changes only the pose. The alert switches poses, starts the
 * health drain and schedules startShooting. The tag is tested again each frame, so a body that
 * stops being an Enemy stops walking while its fall speed still builds up.
 */
#include "game/actors/EnemyPedestrain.h"

#include "engine/animation/animation_controller.h"
#include "engine/animation/clip_player.h"
#include "engine/core/log.h"
#include "engine/core/wiring.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/mission/gunCustom.h"

namespace {
constexpr float gravity = -90.0f;
constexpr float shooting_delay = 2.5f;
constexpr float waypoint_pause = 3.0f;
// A walker of this name never pauses at its waypoints.
constexpr const char* unpausing_walker = "Human";

// The horizontal way from `from` to `to`, or nothing when one stands right above the other.
bool horizontal_look(engine::Vec3 from, engine::Vec3 to, engine::Quat& look) {
    // Height is dropped so that the turn is about the vertical only. Below epsilon no heading can
    // be derived: look keeps its last value and the caller skips the turn.
    engine::Vec3 direction = to - from;
    direction.y = 0.0f;
    if (engine::math::magnitude(direction) < engine::math::epsilon) return false;
    look = engine::math::look_rotation(direction);
    return true;
}
}  // namespace

bool EnemyPedestrain::IsEnemy() const { return object().compare_tag("Enemy"); }

void EnemyPedestrain::on_start() {
    _b_killTheEnemyNow = false;
    // Looked up only under the Enemy tag; with another tag the handle keeps what the scene gave
    // it.
    if (IsEnemy()) _animator = get_component<engine::AnimationController>();
    if (!Myself) {
        Myself = object().handle();
        if (auto* clips = get_component<engine::ClipPlayer>(); clips && clips->has_clip(IdlePose)) {
            // Queued: a clip already showing plays on into it.
            if (clips->current_clip().empty()) {
                clips->play(IdlePose);
            } else {
                clips->cross_fade(IdlePose);
            }
        }
    }
    characterController = get_component<engine::CharacterController>();
    _rb = get_component<engine::Rigidbody>();
    _guncustom = world().find_first<gunCustom>();
    startTime = static_cast<float>(clock().time());
    if (!waypoint.empty() && waypoint.front())
        journeyLength = engine::math::distance(transform().position(), waypoint.front()->transform().position());
}

void EnemyPedestrain::update() {
    const float dt = clock().delta_time();
    const bool enemy = IsEnemy();
    if (enemy && !_b_killTheEnemyNow) {
        // The step follows this object's own facing, so when Myself is this object, the turn below
        // bends the path toward the waypoint.
        transform().translate(engine::math::forward * (speed * dt), engine::Space::self);
        engine::Transform& body = Myself->transform();
        // An empty loop has nothing to steer to: the walker keeps its heading.
        if (currentIndex >= 0 && static_cast<std::size_t>(currentIndex) < waypoint.size()) {
            const auto& target = waypoint[static_cast<std::size_t>(currentIndex)];
            // With the default rotation speed of 1.1 the blend factor is 110 * dt, about 1.83 at
            // 60 frames per second.
            if (target && horizontal_look(body.position(), target->transform().position(), lookPos))
                body.set_local_rotation(
                    engine::math::slerp(body.local_rotation(), lookPos, dt * _f_rotationSpeed * 100.0f));
        }
    }
    // The move uses the fall speed of the frame before, since gravity is added after it. From rest
    // with 0.02 s frames and the defaults, the first move has y 0 and the second -1.8, which Speed
    // 3 makes a drop of 0.108 units.
    moveDirection.y = fallvelocity;
    if (enemy && characterController) characterController->move(moveDirection * Speed * dt);
    if (!isGrounded) fallvelocity += GravityMult * gravity * dt;
}

void EnemyPedestrain::on_trigger_enter(engine::Collider& /*other*/) {
    if (!IsEnemy()) return;
    currentIndex += 1;
    changeDirection = true;
    // Wraps to the first waypoint: a loop of four runs 0, 1, 2, 3, 0. An empty list also ends at
    // 0, which the bounds check in update rejects.
    if (currentIndex >= static_cast<std::int32_t>(waypoint.size())) currentIndex = 0;
    start_routine("waypointStay", waypointStay());
}

engine::Routine EnemyPedestrain::waypointStay() {
    if (!IsEnemy() || object().name() == unpausing_walker || !_animator) co_return;
    _animator->set_bool("forwardRun", false);
    _animator->set_bool("idle", true);
    co_await engine::wait_seconds(waypoint_pause);
    // Tested again because the controller may have gone during the 3 s wait.
    if (!_animator) co_return;
    _animator->set_bool("forwardRun", true);
    _animator->set_bool("idle", false);
}

void EnemyPedestrain::LookAtTheSniperAndShoot() {
    // Beyond the tag, this relies on _animator and _guncustom from on_start and on _playerMe,
    // which check_wiring requires of an Enemy walker.
    if (!IsEnemy()) return;
    _animator->set_bool("forwardRun", false);
    _animator->set_bool("idle", false);
    _animator->set_bool("lookingAround", true);
    invoke("startShooting", shooting_delay, [this] { startShooting(); });
    const float dt = clock().delta_time();
    engine::Transform& body = transform();
    body.translate(engine::math::forward * (speed * dt), engine::Space::self);
    if (horizontal_look(body.position(), _playerMe->transform().position(), lookPos))
        body.set_local_rotation(engine::math::slerp(body.local_rotation(), lookPos, dt * _f_rotationSpeed));
    engine::log::chatter(engine::LogLevel::info, "now i'm looking at sniper");
    _guncustom->StartDecreasingHwealthNow();
}

// Clears the other three pose bools this class sets, so that idleshooting is the only one of them
// left on. That bool is also what an EnemyGunfire with its default firingPose polls on its
// animator before it fires.
void EnemyPedestrain::startShooting() {
    _animator->set_bool("forwardRun", false);
    _animator->set_bool("idle", false);
    _animator->set_bool("lookingAround", false);
    _animator->set_bool("idleshooting", true);
}

void EnemyPedestrain::check_wiring(engine::Wiring& wiring) const {
    // Only a walker tagged Enemy walks, steers and can be alerted.
    if (!object().compare_tag("Enemy")) return;
    // In update, an empty loop or an unset entry only skips the steering, so the walker would go
    // straight on; these checks report it instead.
    wiring.not_empty("waypoint", waypoint);
    wiring.all_set("waypoint", waypoint);
    wiring.required("_playerMe", _playerMe);
}
