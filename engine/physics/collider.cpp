/*
 * Enters a collider into its world's physics scene when it is enabled, takes it out when disabled,
 * and finds the rigid body it belongs to.
 */
#include "engine/physics/collider.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/detail/physics_scene.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::Collider(const Collider& other) : Component(other), is_trigger(other.is_trigger), center(other.center) {}

Rigidbody* Collider::attached_rigidbody() const {
    // A disabled body does not end the search: with one here and an enabled one on the parent, the
    // parent's is returned.
    for (const Object* o = &object(); o; o = o->parent())
        if (Rigidbody* body = o->get_component<Rigidbody>(); body && body->is_active_and_enabled()) return body;
    return nullptr;
}

void Collider::on_enable() {
    PhysicsSystem* physics = PhysicsSystem::of(world());
    if (!physics) {
        if (!warned_without_physics_)
            log::warning(type_name() + " on '" + object().name() + "' has no physics system to join; it is ignored");
        warned_without_physics_ = true;
        return;
    }
    physics->scene().register_collider(*this);
}

void Collider::on_disable() {
    // Still 0 when enabling found no physics system, so there is nothing to unregister.
    if (physics_id_ == 0) return;
    if (PhysicsSystem* physics = PhysicsSystem::of(world())) physics->scene().unregister_collider(*this);
}

}  // namespace engine
