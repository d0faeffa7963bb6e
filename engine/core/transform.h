/*
 * Stores only local position, rotation and scale, and computes world values from them and the
 * ancestors on request. Setters for world values convert to local ones first, so the local fields
 * remain the single source of truth. The parent links belong to the owning object, which must
 * outlive the transform and stay at its address.
 */
#pragma once
// Position, rotation and scale of an object, local to its parent, with the
// world values derived through the hierarchy.

#include <string_view>

#include "engine/math/math.h"

namespace engine {

class Object;

enum class Space { self, world };

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}
    // A copy would claim the same owner, so copying is off.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *owner_; }

    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 value) { local_position_ = value; }
    Quat local_rotation() const { return local_rotation_; }
    // Kept at unit length, as repeated products drift and the rotation formulas rely on it.
    void set_local_rotation(Quat value) { local_rotation_ = glm::normalize(value); }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 value) { local_scale_ = value; }
    // Worked out from the quaternion, so angles set earlier may read back as a different but
    // equivalent set.
    Vec3 local_euler_angles() const { return math::euler_angles(local_rotation_); }
    void set_local_euler_angles(Vec3 degrees) { local_rotation_ = math::euler(degrees); }

    Vec3 position() const;
    void set_position(Vec3 value);
    Quat rotation() const;
    void set_rotation(Quat value);
    Vec3 euler_angles() const { return math::euler_angles(rotation()); }
    void set_euler_angles(Vec3 degrees) { set_rotation(math::euler(degrees)); }
    Vec3 lossy_scale() const;
    void set_position_and_rotation(Vec3 position, Quat rotation);

    // Only rotation applies, so scale doesn't change the length of these axes.
    Vec3 forward() const { return rotation() * math::forward; }
    Vec3 right() const { return rotation() * math::right; }
    Vec3 up() const { return rotation() * math::up; }
    void set_forward(Vec3 direction) { set_rotation(math::look_rotation(direction)); }

    Mat4 local_to_world() const;
    Mat4 world_to_local() const;
    Vec3 transform_point(Vec3 local_point) const;
    Vec3 inverse_transform_point(Vec3 world_point) const;
    // Keeps the vector's length, while transform_vector also applies scale.
    Vec3 transform_direction(Vec3 local_direction) const { return rotation() * local_direction; }
    Vec3 inverse_transform_direction(Vec3 world_direction) const;
    Vec3 transform_vector(Vec3 local_vector) const;

    void translate(Vec3 offset, Space relative_to = Space::self);
    void rotate(Vec3 euler_degrees, Space relative_to = Space::self);
    void rotate_around(Vec3 point, Vec3 axis, float degrees);
    void look_at(Vec3 world_target, Vec3 world_up = math::up);

    // The hierarchy lives on the object; these read through it.
    Transform* parent() const;
    // Keeps the world position, rotation and scale unless told otherwise.
    void set_parent(Transform* new_parent, bool world_position_stays = true);
    Transform& root() const;
    int child_count() const;
    // Throws std::out_of_range for a bad index, through the vector's at().
    Transform& child(int index) const;
    // A descendant by path of names, "Pivot/Camera".
    Transform* find(std::string_view path) const;
    bool is_child_of(const Transform& ancestor) const;
    int sibling_index() const;

private:
    friend class Object;
    Object* owner_;
    Vec3 local_position_{0.0f};
    Quat local_rotation_ = math::identity();
    Vec3 local_scale_{1.0f};
};

}  // namespace engine
