#pragma once
// A character's upright capsule, moved by requested displacements that stop
// at and slide along solid colliders, fixed ones and rigid bodies alike. It is
// a collider as well: rays hit it, triggers report it, and rigid bodies bounce
// off it, but nothing ever pushes it.
//
// The capsule keeps skin_width of room around itself. It walks slopes up to
// slope_limit degrees; steeper ones stop it like walls. It walks up onto
// ledges up to step_offset high: meeting such an edge with the round of its
// foot, it counts the edge as ground when the top behind it is walkable.
// Colliders on its own object and under it (a character's hit zones) never
// stop it, and triggers never do.

#include "engine/math/math.h"
#include "engine/physics/collider.h"

namespace engine {

namespace detail {
class PhysicsScene;
}

enum class CollisionFlags : unsigned { none = 0, sides = 1, above = 2, below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool has_flag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<unsigned>(flags) & static_cast<unsigned>(flag)) != 0;
}

class CharacterController : public Collider {
    ENGINE_COMPONENT(CharacterController)
public:
    CharacterController() = default;
    // Takes the settings, never the motion state.
    CharacterController(const CharacterController& other);

    float radius = 0.5f;
    // The whole height, end caps included.
    float height = 2.0f;
    float skin_width = 0.08f;
    float step_offset = 0.3f;
    float slope_limit = 45.0f;  // degrees

    // Moves the object by `displacement` as far as colliders allow, sliding
    // along what it meets; says which parts of the capsule touched something.
    CollisionFlags move(Vec3 displacement);
    // Walks at `speed` (units per second; its y is ignored) over this step or
    // frame while falling under gravity; returns is_grounded().
    bool simple_move(Vec3 speed);

    // The last move touched walkable ground below.
    bool is_grounded() const { return grounded_; }
    // The last move's actual displacement over the clock's delta time.
    Vec3 velocity() const { return velocity_; }
    CollisionFlags collision_flags() const { return flags_; }

private:
    struct Capsule {
        float radius;
        float height;
    };

    ColliderShape shape() const override;
    // The capsule grown by the skin, in world units.
    Capsule swept_capsule() const;
    Vec3 slide(detail::PhysicsScene& scene, const Capsule& capsule, Vec3 position, Vec3 motion,
               CollisionFlags& flags) const;
    // Whether a contact of the capsule at `position` is ground to walk on.
    bool walkable(detail::PhysicsScene& scene, const Capsule& capsule, Vec3 position, Vec3 point, Vec3 normal) const;

    Vec3 velocity_{0.0f};
    Vec3 fall_velocity_{0.0f};
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::none;
};

}  // namespace engine
