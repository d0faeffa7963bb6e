#pragma once
// A dinosaur of the hunting levels. It wanders over the navigation mesh
// between waypoints picked at random, playing its named clips; when its
// DamageManager reports a wound it either charges the player (and bites for
// as long as it is within reach) or breaks into a run along its wander route;
// on death it plays its death clip and cry and stops for good. Its walk and
// run clips play at the rate its ground speed asks for, so its feet do not
// slide, and an animal that stands still on its way shows its idle clip.
//
// A body without waypoints, without a navigation agent (on it or its parent),
// or that charges with no Player in the scene stands (or runs on its route)
// and says so once in the log.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/actors/DamageHooks.h"

namespace engine {
class AudioSource;
class ClipPlayer;
class NavMeshAgent;
struct AudioClip;
}  // namespace engine

class Enemy_dino : public engine::Component, public AnimalAlertHook {
    ENGINE_COMPONENT(Enemy_dino)
public:
    // The clips an animal plays; each member's name is the clip's name.
    enum class _animationType : std::int32_t { Idle1, Idle2, Walk, Run, Death, Attack1, Attack2, Eat };

    engine::Handle<engine::ClipPlayer> anim;
    // Played when the animal starts.
    _animationType _animationTpyes = _animationType::Idle1;
    // Where it wanders.
    std::vector<engine::Handle<engine::Object>> wayPoints;
    // The body's own agent, or its parent's when the body has none.
    engine::Handle<engine::NavMeshAgent> navMesh;
    // It moves from the start; a standing animal waits to be alerted.
    bool isWalking = true;
    // Agent speed while wandering, and while charging or running, units per second.
    float walkSpeed = 5.0f;
    float runSpeed = 15.0f;
    bool isAttacking = false;
    // Set by OnDeath: a dead animal neither moves nor bites, and dies once.
    bool isDead = false;
    // The bite's roar (optional), the footsteps loop (optional) and the death cry.
    std::shared_ptr<const engine::AudioClip> attackSound;
    std::shared_ptr<const engine::AudioClip> walkingSound;
    std::shared_ptr<const engine::AudioClip> deathSound;
    engine::Handle<engine::AudioSource> AS;
    // The agent's stopping distance while charging: the bite's reach from the player.
    std::int32_t stoppingDistance = 5;
    // A waypoint, or the player while charging.
    engine::Handle<engine::Object> destination;
    // From the body to destination, refreshed every frame.
    float distance = 0.0f;
    // The ground speeds at which the walk and the run clip play at rate 1: each
    // frame the clip that shows plays at the agent's speed over this.
    float walkClipSpeed = 5.0f;
    float runClipSpeed = 15.0f;

    // A wound's reaction: mode 5 or 6 (Attack1, Attack2) charges, any other runs.
    void animalAlert(std::int32_t mode) override;
    void AttackPlayer();
    void runInOppositeDirection();
    // For the body's death events: the death clip and cry, and the agent stops.
    void OnDeath();
    // For scene events.
    void setNavMeshSpeed(float speed);

private:
    void on_start() override;
    void update() override;

    // Steps toward destination and reacts on arrival: a new waypoint, or the bite.
    void Pursue();
    void Bite();
    void PickWaypoint();
    // Shows the walk or run clip at the rate of the ground speed, or the idle
    // clip when a wandering animal stands still.
    void MatchClipToMotion();
    void Show(std::string_view clip);
    // One line naming this animal, once per kind of problem.
    void WarnOnce(bool& warned, std::string_view problem);

    // The clip the animal moves in: the walk, or the run once it is alerted.
    _animationType gait = _animationType::Walk;
    bool warnedNoWaypoints = false;
    bool warnedNoAgent = false;
    bool warnedNoPlayer = false;
};
