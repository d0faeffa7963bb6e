/*
 * Gives game code one interface to a body whether or not it is in a simulation. While physics_id_
 * is non-zero and the world has a physics system, velocities and pose come straight from the
 * Bullet body; otherwise they come from the component's own fields and the object's transform.
 * Forces and move targets take neither path: they wait in the component for the next physics step.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/physics_scene.h"
#include "engine/physics/physics_system.h"

namespace engine {

using detail::to_bt;
using detail::to_quat;
using detail::to_vec3;

// The members left out start from their defaults. Above all physics_id_ is 0, so the copy does not
// act on the original's Bullet body and joins the scene under its own registration.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angular_drag(other.angular_drag),
      use_gravity(other.use_gravity),
      gravity_scale(other.gravity_scale),
      is_kinematic(other.is_kinematic),
      freeze_rotation(other.freeze_rotation) {}

// Each mode keeps its own sum, as neither mass nor step length is applied here. Forces of (0, 10,
// 0) and (0, 5, 0) leave force at (0, 15, 0), while an impulse added between them stays apart.
void Rigidbody::Pending::add(Vec3 value, ForceMode mode) {
    switch (mode) {
        case ForceMode::force:
            force += value;
            break;
        case ForceMode::acceleration:
            acceleration += value;
            break;
        case ForceMode::impulse:
            impulse += value;
            break;
        case ForceMode::velocity_change:
            velocity_change += value;
            break;
    }
}

detail::PhysicsScene* Rigidbody::scene() const {
    // Id 0 means not registered. Callers take the null result as the sign to use the stored
    // fields.
    if (physics_id_ == 0) return nullptr;
    PhysicsSystem* physics = PhysicsSystem::of(world());
    return physics ? &physics->scene() : nullptr;
}

Vec3 Rigidbody::velocity() const {
    if (detail::PhysicsScene* s = scene()) return to_vec3(s->body(physics_id_)->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::set_velocity(Vec3 value) {
    if (detail::PhysicsScene* s = scene()) {
        s->body(physics_id_)->body->setLinearVelocity(to_bt(value));
    } else {
        velocity_ = value;
    }
}

Vec3 Rigidbody::angular_velocity() const {
    if (detail::PhysicsScene* s = scene()) return to_vec3(s->body(physics_id_)->body->getAngularVelocity());
    return angular_velocity_;
}

void Rigidbody::set_angular_velocity(Vec3 radians_per_second) {
    if (detail::PhysicsScene* s = scene()) {
        s->body(physics_id_)->body->setAngularVelocity(to_bt(radians_per_second));
    } else {
        angular_velocity_ = radians_per_second;
    }
}

void Rigidbody::add_force(Vec3 force, ForceMode mode) { pending_linear_.add(force, mode); }

void Rigidbody::add_torque(Vec3 torque, ForceMode mode) { pending_angular_.add(torque, mode); }

Vec3 Rigidbody::position() const {
    if (detail::PhysicsScene* s = scene()) return to_vec3(s->body(physics_id_)->body->getWorldTransform().getOrigin());
    return transform().position();
}

Quat Rigidbody::rotation() const {
    if (detail::PhysicsScene* s = scene())
        return to_quat(s->body(physics_id_)->body->getWorldTransform().getRotation());
    return transform().rotation();
}

// Only records the target, so position() is unchanged until a step acts on it, and a second call
// before then replaces the first.
void Rigidbody::move_position(Vec3 position) { target_position_ = position; }

void Rigidbody::move_rotation(Quat rotation) { target_rotation_ = rotation; }

void Rigidbody::on_enable() {
    PhysicsSystem* physics = PhysicsSystem::of(world());
    if (!physics) {
        // One warning per component, however often it is enabled again.
        if (!warned_without_physics_)
            log::warning("Rigidbody on '" + object().name() + "' has no physics system to join; it is ignored");
        warned_without_physics_ = true;
        return;
    }
    physics->scene().register_body(*this);
}

void Rigidbody::on_disable() {
    // A body that never joined has no scene here, so disabling it does nothing.
    if (detail::PhysicsScene* s = scene()) s->unregister_body(*this);
}

}  // namespace engine
