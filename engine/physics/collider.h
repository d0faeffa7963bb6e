#pragma once
// The base of every collider: a shape on an object that rays, other colliders
// and character controllers meet. The object's layer and tag travel with it. A
// collider takes part in physics while it is enabled on an active object; one
// on or under a rigid body moves with that body.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/collider_shape.h"

namespace engine {

class Rigidbody;
namespace detail {
class PhysicsScene;
}

class Collider : public Component {
public:
    Collider() = default;
    // Takes the fields, never the registration with the physics system.
    Collider(const Collider& other);

    // A trigger reports other colliders entering and leaving it and stops nothing.
    bool is_trigger = false;
    // Offset of the shape in the object's local space (scaled with the object).
    Vec3 center{0.0f};

    // The nearest enabled rigid body on this object or an ancestor, or nullptr.
    Rigidbody* attached_rigidbody() const;

protected:
    bool in_physics() const { return physics_id_ != 0; }

private:
    friend class detail::PhysicsScene;

    virtual ColliderShape shape() const = 0;
    void on_enable() final;
    void on_disable() final;

    // Non-zero while registered with the physics system.
    std::uint32_t physics_id_ = 0;
    bool warned_without_physics_ = false;
};

}  // namespace engine
