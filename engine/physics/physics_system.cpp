/*
 * Forwards the engine's phase callbacks and game code's queries to the one PhysicsScene this
 * system owns. A query first checks its arguments and returns an empty result for unusable ones,
 * then has the scene bring its poses up to date, and only then casts or overlaps. The callbacks
 * other than physics_step simulate nothing: they mark poses as possibly moved and leave the
 * reading to a later query or step.
 */
#include "engine/physics/physics_system.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/detail/physics_scene.h"

namespace engine {

namespace {

// A unit direction, or nothing for a zero or broken one.
std::optional<Vec3> unit(Vec3 direction) {
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length, which fails every comparison, is
    // refused too. A direction of (0, 0, 5) has length 5 and becomes (0, 0, 1), so hit distances
    // are in world units whatever length the caller passed.
    if (!(length > 1e-12f) || !std::isfinite(length)) return std::nullopt;
    return direction / length;
}

// Infinity passes as a distance, which the default max_distance relies on; zero, negative and NaN
// distances fail the comparison.
bool usable(Vec3 point, float distance) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z) && distance > 0.0f;
}

detail::QueryFilter filter(int layer_mask, bool hit_triggers) {
    detail::QueryFilter f;
    f.layer_mask = layer_mask;
    f.hit_triggers = hit_triggers;
    return f;
}

}  // namespace

PhysicsSystem::PhysicsSystem() : scene_(std::make_unique<detail::PhysicsScene>()) {}

// Defined here because the header only forward-declares PhysicsScene, and unique_ptr needs the
// complete type to delete it.
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::of(World& world) { return world.system<PhysicsSystem>(); }

Vec3 PhysicsSystem::gravity() const { return scene_->gravity(); }

void PhysicsSystem::set_gravity(Vec3 value) { scene_->set_gravity(value); }

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float max_distance, int layer_mask,
                                                 bool hit_triggers) {
    const auto dir = unit(direction);
    if (!dir || !usable(origin, max_distance)) return std::nullopt;
    // Has to precede the cast, which would otherwise meet colliders at poses from an earlier
    // phase. Coming after the checks, it costs a refused ray nothing.
    scene_->ensure_current();
    return scene_->raycast(origin, *dir, max_distance, filter(layer_mask, hit_triggers));
}

std::vector<RaycastHit> PhysicsSystem::raycast_all(Vec3 origin, Vec3 direction, float max_distance, int layer_mask,
                                                   bool hit_triggers) {
    const auto dir = unit(direction);
    if (!dir || !usable(origin, max_distance)) return {};
    scene_->ensure_current();
    return scene_->raycast_all(origin, *dir, max_distance, filter(layer_mask, hit_triggers));
}

std::optional<RaycastHit> PhysicsSystem::sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance,
                                                     int layer_mask, bool hit_triggers) {
    const auto dir = unit(direction);
    if (!dir || !usable(origin, max_distance) || !(radius > 0.0f)) return std::nullopt;
    scene_->ensure_current();
    return scene_->sphere_cast(origin, radius, *dir, max_distance, filter(layer_mask, hit_triggers));
}

std::vector<Handle<Collider>> PhysicsSystem::overlap_sphere(Vec3 center, float radius, int layer_mask,
                                                            bool hit_triggers) {
    // The radius takes the place of the distance in this check, so it must be above zero.
    if (!usable(center, radius)) return {};
    scene_->ensure_current();
    return scene_->overlap_sphere(center, radius, filter(layer_mask, hit_triggers));
}

void PhysicsSystem::sync_transforms() { scene_->sync(); }

std::uint64_t PhysicsSystem::poses_read() const { return scene_->poses_read(); }

void PhysicsSystem::input(World&) { scene_->mark_moved(); }

void PhysicsSystem::physics_step(World& world, float step) { scene_->step(world, step); }

void PhysicsSystem::animate(World&, float) { scene_->mark_moved(); }

void PhysicsSystem::render(World&) { scene_->mark_moved(); }

void PhysicsSystem::scene_loaded(World&, Scene&) { scene_->mark_moved(); }

}  // namespace engine
