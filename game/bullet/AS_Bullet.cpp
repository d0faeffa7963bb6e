/*
 * Flies one bullet from creation to removal and finds its hits with rays. on_create secures a
 * physics body and asks the camera for a preset; on_start fixes the launch line, casts the first
 * ray and, if that processed nothing, searches ahead for a target. After that fixed_update steers,
 * adds wind and casts the hit ray, whose length update measures from latestPosition, the place
 * where the previous physics step ended. RayShoot filters and sorts the hits, and ProcessHit
 * applies them and sets the flags that decide which later rays are cast and what the preset still
 * hears.
 */
#include "game/bullet/AS_Bullet.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_ActionPreset.h"
#include "game/bullet/AS_BulletHiter.h"
#include "game/bullet/AS_Environment.h"
#include "game/bullet/AS_SniperManager.h"
#include "game/mission/LevelManager.h"
#include "game/mission/gunCustom.h"

using engine::Vec3;

// A set bit lets the rays test that layer. The five cleared bits add up to 738197524, and
// inverting n gives -n - 1, hence the -738197525 in the header. Change both together or the build
// stops here.
static_assert(AS_Bullet::ignoreWalkThru ==
                  static_cast<std::int32_t>(~((1u << 2) | (1u << 4) | (1u << 26) | (1u << 27) | (1u << 29))),
              "the hit rays skip layers 2, 4, 26, 27 and 29");

namespace {
// No hit ray is shorter than this, even for a bullet standing still.
constexpr float shortest_ray = 2.0f;
// The distance run between two physics steps never reads as less than this.
constexpr float least_running_magnitude = 0.2f;
// A hit lies within 60 degrees of the launch line when its direction's dot product exceeds this.
constexpr float launch_cone_cos = 0.5f;
// Effect lifetimes of a hit on an object without a hit zone.
constexpr float plain_impact_life = 0.03f;
constexpr float plain_flow_life = 3.0f;
// From this level on a plain hit reports the enemies' distances to the mission controller.
constexpr int first_level_measuring_misses = 3;
// Seconds from the hit to CalculateNow. The call is queued on the bullet itself, so a
// DestroyDuration below this would remove the bullet before the measurement is due.
constexpr float measure_delay = 1.0f;
// Seconds the debug line of a ray stays.
constexpr float debug_line_life = 10.0f;
constexpr float debug_line_width = 0.02f;

std::string text_of(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string text_of(Vec3 v) { return "(" + text_of(v.x) + ", " + text_of(v.y) + ", " + text_of(v.z) + ")"; }

// A thin two-sided strip from `from` to `to`, in the local space of an object at `from` with no rotation.
engine::MeshRef line_mesh(Vec3 from, Vec3 to) {
    // The vertices are offsets from `from`, not world positions, so the object that carries the
    // mesh has to stand at `from` unrotated, as DrawRay places it.
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "laser";
    const Vec3 along = to - from;
    Vec3 side = glm::cross(engine::math::normalized(along), engine::math::up);
    // A ray straight up or down is parallel to the up axis, so the cross product is about zero and
    // gives no width; the right axis stands in for it.
    if (engine::math::magnitude(side) < 1e-3f) side = engine::math::right;
    side = engine::math::normalized(side) * (debug_line_width * 0.5f);
    for (const Vec3 p : {-side, side, along + side, along - side}) mesh->vertices.push_back({p, engine::math::up});
    // The same two triangles are listed in both winding orders, which makes the strip visible from
    // either side.
    mesh->indices = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    mesh->update_bounds();
    return mesh;
}
}  // namespace

// --- creation and launch -------------------------------------------------------

void AS_Bullet::on_create() {
    // Without an environment the wind keeps the value the bullet already had.
    if (AS_SniperKit::Environment) WindSpeed = AS_SniperKit::Environment->WindSpeed * WindScale;

    engine::Rigidbody* body = get_component<engine::Rigidbody>();
    if (!body) body = &object().add_component<engine::Rigidbody>();
    rigidBodyComp = body;
    targetLocked.reset();
    initialPosition = transform().position();

    // Without a camera, or without a preset for this shot, actionPreset stays empty and the bullet
    // flies unannounced; that is why its uses are guarded. Shoot runs while initialVelocity is
    // still zero, so a prediction made during this call returns at once.
    if (AS_ActionCamera* camera = world().find_first<AS_ActionCamera>()) {
        actionPreset = camera->GetPresets();
        if (actionPreset) actionPreset->Shoot(object());
    }

    if (auto* renderer = get_component<engine::MeshRenderer>()) renderer->set_enabled(true);
}

// The launch values come first because the ray and the prediction below read them. The flags are
// cleared before RayShoot(true), which may set firsthited and destroyed; clearing them afterwards
// would lose a point-blank hit.
void AS_Bullet::on_start() {
    const Vec3 forward = transform().forward();
    initialVelocity = forward * MuzzleVelocity;
    initialDirection = forward;
    pointShoot = transform().position();
    latestPosition = pointShoot;

    engine::Rigidbody* body = rigidBodyComp.get();
    if (body) {
        body->mass = 1.0f;
        body->drag = 0.0f;
        body->angular_drag = 0.0f;
    }

    hited = false;
    firsthited = false;
    destroyed = false;

    // A hit within the first ray leaves nothing to look for. Otherwise a falling bullet needs the
    // curved prediction, while one without gravity can use a straight ray.
    if (!RayShoot(true)) {
        if (body && body->use_gravity)
            PredictionTrajectory();
        else
            FirstDetectTarget();
    }

    // Removes a bullet that no hit has ended. An ending hit schedules its own removal in RayShoot
    // after DestroyDuration.
    world().destroy(object(), LifeTime);

    if (body) body->set_velocity(initialVelocity);
    if (engine::math::magnitude(initialVelocity) > 0.0f) transform().set_forward(initialVelocity);
}

// --- flight ----------------------------------------------------------------------

void AS_Bullet::fixed_update() {
    if (engine::Rigidbody* body = rigidBodyComp.get()) {
        // Homing replaces the whole velocity, so speed gained from gravity and earlier wind is
        // dropped each step. The aim is the target's present position plus the stored offset, so
        // the bullet follows a target that moves.
        if (targetLocked && Homing) {
            const Vec3 aim = targetLocked->transform().position() + targetLockedOffset;
            body->set_velocity(engine::math::normalized(aim - transform().position()) * MuzzleVelocity);
        }
        // WindSpeed acts as an acceleration: a value of 5 over a 0.02 s step adds 0.1 units per
        // second. It comes after homing, which would otherwise overwrite it.
        body->set_velocity(body->velocity() + WindSpeed * clock().delta_time());
        // A bullet at rest keeps the way it faces.
        if (engine::math::magnitude(body->velocity()) > 0.0f) transform().set_forward(body->velocity());
    }
    // An ended bullet remains in the world for DestroyDuration, and this test keeps it from
    // hitting anything more. After an in-flight hit the look-ahead stops too, even if the bullet
    // flies on.
    if (!destroyed) {
        RayShoot(false);
        if (!hited) RunningDetectTarget();
    }
    // Stored last, so that update measures the distance moved since this step.
    latestPosition = transform().position();
}

void AS_Bullet::update() {
    runningmMagnitude = engine::math::distance(transform().position(), latestPosition);
    // Replaces an exact zero; a small distance such as 0.05 is kept. RayShoot raises either one to
    // its 2 unit minimum.
    if (runningmMagnitude <= 0.0f) runningmMagnitude = least_running_magnitude;
}

// --- hit rays ----------------------------------------------------------------------

bool AS_Bullet::RayShoot(bool first) {
    float length = first ? FirstRaylength : runningmMagnitude;
    const Vec3 direction = first ? initialDirection : engine::math::normalized(rigidBodyComp->velocity());
    if (length <= shortest_ray) length = shortest_ray;
    // In flight the ray looks back: it starts `length` behind the bullet and ends at it. A bullet
    // at z = 100 that moved 15.8 along z is tested from 84.2 to 100, so a thin wall passed between
    // two steps is still found.
    const Vec3 origin = first ? initialPosition : transform().position() - direction * length;

    if (lineRenderer) DrawRay(origin, direction, length);

    engine::PhysicsSystem* physics = engine::PhysicsSystem::of(world());
    if (!physics) return false;
    const std::vector<engine::RaycastHit> hits = physics->raycast_all(origin, direction, length, ignoreWalkThru);

    std::vector<casthit> casthits;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const engine::RaycastHit& hit = hits[i];
        engine::Collider* collider = hit.collider.get();
        if (!collider) continue;
        const Vec3 seen_from_launch = engine::math::normalized(hit.point - initialPosition);
        // Drops hits behind or far to the side of the launch point, which a backward ray can reach
        // just after launch. The negated test also rejects a result that is not a number.
        if (!(glm::dot(seen_from_launch, initialDirection) > launch_cone_cos)) continue;
        if (!tagCheck(collider->object().tag())) continue;
        if (&collider->object() == &object()) continue;
        // Must stay the last filter, because it records the collider as well as testing it. Placed
        // earlier, it would mark colliders that another filter then rejects.
        if (!hitedCheck(*collider)) continue;
        casthits.push_back({static_cast<std::int32_t>(i), engine::math::distance(initialPosition, hit.point),
                            collider->object().name()});
    }
    // Sorts by distance from the launch point, nearest first; equal distances keep the order of
    // the cast. Hits at 12, 5 and 9 units come out as indexes 1, 2, 0, which then pick the full
    // records from `hits`.
    std::stable_sort(casthits.begin(), casthits.end(),
                     [](const casthit& a, const casthit& b) { return a.distance < b.distance; });
    std::vector<engine::RaycastHit> sorted;
    sorted.reserve(casthits.size());
    for (const casthit& c : casthits) sorted.push_back(hits[static_cast<std::size_t>(c.index)]);

    bool processed = false;
    for (const engine::RaycastHit& hit : sorted) {
        // hitcount runs over the bullet's whole life, not one ray: with a cap of 10 and 8 hits so
        // far, two more are processed. The cap is what cuts the list short; a hit that sets
        // destroyed does not.
        if (hitcount >= HitCountMax) break;
        ProcessHit(hit, direction, first);
        processed = true;
    }

    // Waits until the list is done, so the preset gets the ray's TargetHited calls before
    // OnBulletDestroy.
    if (destroyed) {
        if (actionPreset) actionPreset->OnBulletDestroy();
        world().destroy(object(), DestroyDuration);
    }
    return processed;
}

void AS_Bullet::ProcessHit(const engine::RaycastHit& hit, Vec3 direction, bool first) {
    // Set before the notification further down, which firsthited suppresses. A hit of either kind
    // also releases the lock, so a bullet that flies on no longer steers.
    if (first)
        firsthited = true;
    else
        hited = true;
    targetLocked.reset();

    engine::Collider& collider = *hit.collider;
    engine::Object& struck = collider.object();
    if (engine::Rigidbody* pushed = collider.attached_rigidbody())
        pushed->add_force(direction * static_cast<float>(HitForce), engine::ForceMode::force);

    AS_BulletHiter* hiter = struck.get_component<AS_BulletHiter>();
    // Logged before the renaming, which replaces the struck object's own name.
    engine::log::chatter(engine::LogLevel::info, "is per laga hai : " + struck.name());
    struck.set_name("MujheGoliLagi");

    engine::Object* impact = nullptr;
    engine::Object* flow = nullptr;
    float impact_life = plain_impact_life;
    float flow_life = plain_flow_life;
    if (hiter) {
        if (hiter->ParticleHit) {
            impact = &world().instantiate(*hiter->ParticleHit, hit.point, struck.transform().rotation());
            engine::log::chatter(engine::LogLevel::info, "ye nikala hum ne khon");
        }
        if (hiter->ParticleFlow) {
            flow = &world().instantiate(*hiter->ParticleFlow, transform().position(), struck.transform().rotation());
            // As a child of the bullet the flow effect travels with it, while the impact effect
            // stays at the hit point.
            flow->transform().set_parent(&transform());
        }
        // The preset is told before OnHit lets the zone react.
        if (actionPreset && !firsthited) actionPreset->TargetHited(*this, *hiter, hit.point);
        impact_life = hiter->ParticleLifeTime;
        flow_life = hiter->ParticleParticleFlowLifeTime;
        hiter->OnHit(hit, *this);
    } else if (ParticleHit) {
        impact = &world().instantiate(*ParticleHit, hit.point, struck.transform().rotation());
        // Kept in a member because CalculateNow reads it a second later, when this hit record is
        // gone.
        bulletsHitPosition = hit.point;
        _gunCustom = world().find_first<gunCustom>();
        _levelManager = world().find_first<LevelManager>();
        // Without a level manager there is no level number to measure from.
        if (_levelManager && _levelManager->_i_CurrentLevelNo >= first_level_measuring_misses)
            invoke("CalculateNow", measure_delay, [this] { CalculateNow(); });
    }

    // Sent for objects with and without a hit zone, so a zone's object gets this message in
    // addition to OnHit.
    struck.send_message_upwards(DamageMethodName, static_cast<float>(Damage));
    object().send_message_upwards(DoHitMethodName);

    if (impact) {
        // Turns the effect to face out of the surface, replacing the struck object's rotation it
        // was created with.
        impact->transform().set_forward(hit.normal);
        if (ParticleSticky) impact->transform().set_parent(&collider.transform());
        world().destroy(*impact, impact_life);
    }
    if (flow) world().destroy(*flow, flow_life);

    ++hitcount;
    // Any one condition ends the bullet. With DestroyWhenHit off and a cap of 10, it passes
    // through untagged objects until the tenth hit, but a collider tagged "scene" stops it at
    // once.
    if (DestroyWhenHit || hitcount >= HitCountMax || tagDestroyerCheck(struck.tag())) destroyed = true;
}

void AS_Bullet::DrawRay(Vec3 origin, Vec3 direction, float length) {
    engine::Object& line = world().instantiate(*lineRenderer, origin, engine::math::identity());
    line.set_name("laser " + text_of(length) + " direction " + text_of(direction));
    if (auto* renderer = line.get_component<engine::MeshRenderer>())
        renderer->mesh = line_mesh(origin, origin + direction * length);
    world().destroy(line, debug_line_life);
}

// --- prediction and detection ---------------------------------------------------------

void AS_Bullet::PredictionTrajectory() {
    engine::PhysicsSystem* physics = engine::PhysicsSystem::of(world());
    if (!physics) return;
    // With gravity off this is zero, and wind alone bends the path.
    const Vec3 g = rigidBodyComp && rigidBodyComp->use_gravity ? physics->gravity() * rigidBodyComp->gravity_scale : Vec3(0.0f);
    // Less than a metre walks nothing; a length past what a count holds walks as far as one can.
    if (!(DetectorLength >= 1.0f)) return;
    const float length = std::min(DetectorLength, 2.0e9f);
    const float speed = engine::math::magnitude(initialVelocity);
    // Before the launch (the preset's StartLerp at creation) there is no speed to walk the path with.
    if (speed <= 0.0f) return;

    // The path is walked in straight pieces of up to this many metres, each
    // ending on the curve the bullet flies (gravity and wind alike). So fast
    // a bullet sags about a millimetre from such a piece, and a 300 m shot
    // costs 12 ray casts at its launch rather than 300 (a miss 80, not 2,000).
    constexpr float piece = 25.0f;
    const Vec3 pull = g + WindSpeed;
    Vec3 p = initialPosition;
    Vec3 v = initialVelocity;
    for (float walked = 0.0f; walked < length;) {
        const float metres = std::min(piece, length - walked);
        // Time for the piece at launch speed: 25 m at 790 units per second is about 0.0316 s.
        // Under a gravity of 9.81 and no wind, the first piece ends 4.9 mm low and the second 19.6
        // mm, four times the drop in twice the time.
        const float dt = metres / speed;
        const Vec3 next = p + v * dt + 0.5f * pull * dt * dt;
        if (PredictionStep(*physics, p, next)) break;
        // Velocity changes after `next` is computed, since the position formula needs the speed at
        // the start of the piece.
        v += pull * dt;
        p = next;
        walked += metres;
    }
}

// Looks the physics system up on each call and answers false without one.
bool AS_Bullet::RayPrediction(Vec3 lastpos, Vec3 currentpos, Vec3 /*initialPosition*/, float /*delta*/) {
    engine::PhysicsSystem* physics = engine::PhysicsSystem::of(world());
    return physics && PredictionStep(*physics, lastpos, currentpos);
}

bool AS_Bullet::PredictionStep(engine::PhysicsSystem& physics, Vec3 lastpos, Vec3 currentpos) {
    // The nearest target on the step (the casts come in no order): the zone
    // the bullet reaches first.
    const engine::RaycastHit* nearest = nullptr;
    AS_BulletHiter* nearest_hiter = nullptr;
    const std::vector<engine::RaycastHit> hits =
        physics.raycast_all(lastpos, currentpos - lastpos, engine::math::magnitude(currentpos - lastpos));
    for (const engine::RaycastHit& hit : hits) {
        engine::Object* struck = hit.object.get();
        AS_BulletHiter* hiter = struck ? struck->get_component<AS_BulletHiter>() : nullptr;
        // Zones are compared by distance along this piece, and on a tie the one found first stays.
        if (!hiter || (nearest && hit.distance >= nearest->distance)) continue;
        nearest = &hit;
        nearest_hiter = hiter;
    }
    if (!nearest) return false;
    targetLocked = nearest_hiter->object();
    // Remembers where on the target to aim. A point at (0, 1.5, 100) on an object at (0, 0, 100)
    // gives (0, 1.5, 0); if the object moves to x = 2, homing aims at (2, 1.5, 100).
    targetLockedOffset = nearest->point - nearest_hiter->transform().position();
    // The lock is already set here, but false tells PredictionTrajectory to keep walking; true
    // follows once a preset has been told.
    if (!actionPreset || firsthited) return false;
    actionPreset->FirstDetected(*this, *nearest_hiter, nearest->point);
    return true;
}

// Casts from the bullet's present position along its facing and hands over qualifying zones in the
// order the cast returned them, unsorted. Callers limit repeats themselves.
template <class Notify>
void AS_Bullet::DetectAlong(float length, Notify&& notify) {
    engine::PhysicsSystem* physics = engine::PhysicsSystem::of(world());
    if (!physics) return;
    for (const engine::RaycastHit& hit : physics->raycast_all(transform().position(), transform().forward(), length)) {
        engine::Collider* collider = hit.collider.get();
        if (!collider || !tagCheck(collider->object().tag()) || &collider->object() == &object()) continue;
        if (AS_BulletHiter* hiter = collider->object().get_component<AS_BulletHiter>()) notify(*hiter, hit.point);
    }
}

// Announces zones without locking onto them, so this path starts no homing.
void AS_Bullet::FirstDetectTarget() {
    DetectAlong(DetectorLength, [this](AS_BulletHiter& hiter, Vec3 point) {
        if (actionPreset && !firsthited) actionPreset->FirstDetected(*this, hiter, point);
    });
}

// The first zone reported sets targetdetected, which silences the rest of this ray and later ones.
// Releasing the lock ends homing for the last stretch: 40 units at 790 units per second is about
// 0.05 s.
void AS_Bullet::RunningDetectTarget() {
    DetectAlong(RunningRaylength, [this](AS_BulletHiter& hiter, Vec3 point) {
        if (actionPreset && !firsthited && !targetdetected) {
            actionPreset->TargetDetected(*this, hiter, point);
            targetdetected = true;
            targetLocked.reset();
        }
    });
}

// --- small operations ------------------------------------------------------------------

bool AS_Bullet::tagCheck(const std::string& tag) const {
    return std::find(IgnoreTag.begin(), IgnoreTag.end(), tag) == IgnoreTag.end();
}

bool AS_Bullet::tagDestroyerCheck(const std::string& tag) const {
    return std::find(DestroyerTag.begin(), DestroyerTag.end(), tag) != DestroyerTag.end();
}

// Lets one collider count once, although successive rays may overlap or a bullet may still be
// inside it.
bool AS_Bullet::hitedCheck(engine::Collider& collider) {
    for (const auto& already : hittedList)
        if (already.get() == &collider) return false;
    hittedList.emplace_back(collider);
    return true;
}

void AS_Bullet::CalculateNow() {
    // The handle is checked again because the gun object may have gone during the delay.
    if (_gunCustom) _gunCustom->CalculateEnemiesDistances(bulletsHitPosition);
}

void AS_Bullet::DetectIsThisTheFinalBullet(engine::Object& /*enemy*/) {}

// The co_return makes this a coroutine, though it never waits: the prediction runs in one go and
// the argument has no effect.
engine::Routine AS_Bullet::StartLerp(float /*t*/) {
    PredictionTrajectory();
    co_return;
}
