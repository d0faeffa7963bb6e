#pragma once
// A body moved by the simulation: gravity, forces, contacts. It is shaped by
// the solid primitive colliders on its object and on its children (down to the
// next rigid body), and writes its pose back to its object after each physics
// step. A kinematic body is moved by game code (or move_position) instead and
// pushes dynamic bodies out of its way.
//
// Drag damps like common engines: every step, velocity *= 1 / (1 + drag * step),
// before forces act; angular drag the same for the spin. Angular velocities
// are in radians per second. The centre of mass is the object's origin. Bodies
// never sleep: the game has few of them and they wake nothing.

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

namespace detail {
class PhysicsScene;
}

enum class ForceMode {
    force,            // newtons, spread over the next step
    acceleration,     // like force, regardless of mass
    impulse,          // an instant change of momentum
    velocity_change,  // an instant change of velocity, regardless of mass
};

class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    Rigidbody() = default;
    // Takes the settings, never the motion or the registration.
    Rigidbody(const Rigidbody& other);

    float mass = 1.0f;
    float drag = 0.0f;
    float angular_drag = 0.05f;
    bool use_gravity = true;
    // How strongly gravity pulls this body, as a share of the scene's.
    float gravity_scale = 1.0f;
    bool is_kinematic = false;
    bool freeze_rotation = false;

    Vec3 velocity() const;
    void set_velocity(Vec3 value);
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 radians_per_second);

    // Forces and torques are gathered and act in the next physics step;
    // kinematic bodies ignore them.
    void add_force(Vec3 force, ForceMode mode = ForceMode::force);
    void add_torque(Vec3 torque, ForceMode mode = ForceMode::force);

    // The body's pose in the simulation (the object's, until it joins one).
    Vec3 position() const;
    Quat rotation() const;
    // Moves the body there in the next physics step; a kinematic body sweeps
    // what is in its way aside, any other one is placed there.
    void move_position(Vec3 position);
    void move_rotation(Quat rotation);

private:
    friend class detail::PhysicsScene;

    // What add_force / add_torque gathered since the last step, by mode.
    struct Pending {
        Vec3 force{0.0f};
        Vec3 acceleration{0.0f};
        Vec3 impulse{0.0f};
        Vec3 velocity_change{0.0f};
        void add(Vec3 value, ForceMode mode);
    };

    void on_enable() override;
    void on_disable() override;
    detail::PhysicsScene* scene() const;

    std::uint32_t physics_id_ = 0;
    bool warned_without_physics_ = false;
    Pending pending_linear_;
    Pending pending_angular_;
    std::optional<Vec3> target_position_;
    std::optional<Quat> target_rotation_;
    // The motion while the body is not in a simulation.
    Vec3 velocity_{0.0f};
    Vec3 angular_velocity_{0.0f};
};

}  // namespace engine
