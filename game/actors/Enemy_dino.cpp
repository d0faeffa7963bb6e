#include "game/actors/Enemy_dino.h"

#include <cmath>

#include <array>
#include <string>

#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/navigation/nav_mesh_agent.h"

namespace {
using Clip = Enemy_dino::_animationType;

// The clip of each member of the enumeration, in its order.
constexpr std::array<std::string_view, 8> clip_names = {"Idle1", "Idle2",   "Walk",    "Run",
                                                        "Death", "Attack1", "Attack2", "Eat"};

std::string_view clip_name(Clip clip) {
    const auto index = static_cast<std::size_t>(clip);
    return index < clip_names.size() ? clip_names[index] : std::string_view{};
}

constexpr std::int32_t charge_attack1 = 5;
constexpr std::int32_t charge_attack2 = 6;
// Slower than this over the ground an animal counts as standing.
constexpr float standing_speed = 0.2f;
// The death cry is mostly placed, a little heard everywhere.
constexpr float death_cry_spatial_blend = 0.8f;
}  // namespace

void Enemy_dino::on_start() {
    navMesh = get_component<engine::NavMeshAgent>();
    if (!navMesh && object().parent()) navMesh = object().parent()->get_component<engine::NavMeshAgent>();
    if (!navMesh) WarnOnce(warnedNoAgent, "has no navigation agent on it or its parent: it stands");
    anim = get_component<engine::ClipPlayer>();
    PickWaypoint();
    AS = get_component<engine::AudioSource>();
    // A start clip outside the enumeration plays nothing.
    if (anim && !clip_name(_animationTpyes).empty()) anim->play(clip_name(_animationTpyes));
    if (isWalking && walkingSound && AS) {
        AS->clip = walkingSound;
        AS->volume = 1.0f;
        AS->loop = true;
        AS->play();
    }
    if (navMesh) navMesh->speed = walkSpeed;
}

void Enemy_dino::update() {
    // Measured over the ground: the player stands on the hide's deck, above
    // the ground an animal walks, and a distance that counted the deck's
    // height would never close to the stopping distance its agent walks to.
    if (destination) {
        const engine::Vec3 to = destination->transform().position() - transform().position();
        distance = std::sqrt(to.x * to.x + to.z * to.z);
    }
    if (!isWalking || isDead) return;
    Pursue();
    MatchClipToMotion();
}

void Enemy_dino::Pursue() {
    // Nowhere to go (no waypoints, or the player is gone) or nothing to walk with: it stands.
    if (!destination || !navMesh) return;
    navMesh->set_destination(destination->transform().position());
    if (distance > navMesh->stopping_distance) return;
    if (isAttacking) {
        Bite();
    } else {
        PickWaypoint();
    }
}

// Repeats on every frame the animal stays within reach, roar included.
void Enemy_dino::Bite() {
    Show(clip_name(Clip::Attack1));
    // It turns about the vertical only: the player stands higher, on the hide's deck.
    engine::Vec3 toward = destination->transform().position() - transform().position();
    toward.y = 0.0f;
    if (engine::math::magnitude(toward) > engine::math::epsilon)
        transform().set_rotation(engine::math::look_rotation(toward));
    navMesh->speed = 0.0f;
    navMesh->set_enabled(false);
    if (attackSound && AS) AS->play_one_shot(attackSound);
}

void Enemy_dino::PickWaypoint() {
    if (wayPoints.empty()) {
        WarnOnce(warnedNoWaypoints, "has no waypoints: it stands until it is alerted");
        return;
    }
    destination = wayPoints[static_cast<std::size_t>(random().range(0, static_cast<int>(wayPoints.size())))];
}

void Enemy_dino::animalAlert(std::int32_t mode) {
    if (isDead) return;
    isWalking = true;
    if (mode == charge_attack1 || mode == charge_attack2) {
        AttackPlayer();
    } else {
        runInOppositeDirection();
    }
}

void Enemy_dino::AttackPlayer() {
    engine::Object* player = world().find_with_tag("Player");
    if (!player) {
        WarnOnce(warnedNoPlayer, "finds no Player to charge: it runs on instead");
        runInOppositeDirection();
        return;
    }
    if (navMesh) navMesh->stopping_distance = static_cast<float>(stoppingDistance);
    if (anim) anim->set_enabled(true);
    Show(clip_name(Clip::Run));
    gait = Clip::Run;
    isAttacking = true;
    if (navMesh) {
        navMesh->speed = runSpeed;
        navMesh->set_enabled(true);
    }
    destination = *player;
}

void Enemy_dino::runInOppositeDirection() {
    if (anim) anim->set_enabled(true);
    Show(clip_name(Clip::Run));
    gait = Clip::Run;
    if (navMesh) navMesh->speed = runSpeed;
}

void Enemy_dino::OnDeath() {
    if (isDead) return;
    isDead = true;
    if (anim) anim->set_enabled(true);
    Show(clip_name(Clip::Death));
    if (AS) {
        AS->clip = deathSound;
        AS->spatial_blend = death_cry_spatial_blend;
        AS->volume = 1.0f;
        AS->loop = false;
        AS->play();
    }
    engine::log::info("n Here");
    if (navMesh) {
        navMesh->set_enabled(false);
        navMesh->speed = 0.0f;
    }
}

void Enemy_dino::setNavMeshSpeed(float speed) {
    if (navMesh) navMesh->speed = speed;
}

void Enemy_dino::MatchClipToMotion() {
    // A frozen player (the rifle's kill prediction) and a stopped agent (biting,
    // frozen) keep the clip they show.
    if (!anim || !anim->enabled() || (navMesh && !navMesh->enabled())) return;
    const float ground_speed = navMesh ? engine::math::magnitude(navMesh->velocity()) : 0.0f;
    if (ground_speed > standing_speed) {
        const std::string_view moving = clip_name(gait);
        Show(moving);
        const float at_rate_one = gait == Clip::Run ? runClipSpeed : walkClipSpeed;
        if (engine::ClipState* state = anim->clip_state(moving); state && at_rate_one > 0.0f)
            state->speed = ground_speed / at_rate_one;
        return;
    }
    const bool arrived =
        !navMesh || !navMesh->has_path() || navMesh->remaining_distance() <= navMesh->stopping_distance;
    const std::string& showing = anim->current_clip();
    if (arrived && (showing == clip_name(Clip::Walk) || showing == clip_name(Clip::Run))) Show(clip_name(Clip::Idle1));
}

// Cross-faded, so a clip that is already playing goes on where it is.
void Enemy_dino::Show(std::string_view clip) {
    if (anim) anim->cross_fade(clip);
}

void Enemy_dino::WarnOnce(bool& warned, std::string_view problem) {
    if (warned) return;
    warned = true;
    engine::log::warning("Enemy_dino on '" + object().name() + "' " + std::string(problem));
}
