#pragma once
// Position, rotation and scale of an object, local to its parent, with the
// world values derived through the hierarchy.
//
// The world values are kept, not rebuilt up the parent chain on every read:
// each setter (and a change of parent) marks the transform and everything
// under it as changed, and the next read brings them up to date from the
// nearest up-to-date ancestor down. A read right after a setter sees the new
// values. A watcher (the physics) is told when a transform it watches changes.

#include <string_view>

#include "engine/math/math.h"

namespace engine {

class Object;
class Transform;

enum class Space { self, world };

// Told that the world pose of a watched transform may have changed: its own
// values, an ancestor's or its parent did. Told once for each change that
// follows a read of the world values, so possibly more than once before the
// watcher reads them itself.
class TransformWatcher {
public:
    virtual void transform_moved(Transform& transform) = 0;
    // The transform's object is going away while it is still watched.
    virtual void transform_gone(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    Object& object() const { return *owner_; }

    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 value) {
        local_position_ = value;
        moved();
    }
    Quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(Quat value) {
        local_rotation_ = glm::normalize(value);
        moved();
    }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 value) {
        local_scale_ = value;
        moved();
    }
    Vec3 local_euler_angles() const { return math::euler_angles(local_rotation_); }
    void set_local_euler_angles(Vec3 degrees) {
        local_rotation_ = math::euler(degrees);
        moved();
    }

    Vec3 position() const { return Vec3(world_values().matrix[3]); }
    void set_position(Vec3 value);
    Quat rotation() const { return world_values().rotation; }
    void set_rotation(Quat value);
    Vec3 euler_angles() const { return math::euler_angles(rotation()); }
    void set_euler_angles(Vec3 degrees) { set_rotation(math::euler(degrees)); }
    Vec3 lossy_scale() const { return world_values().scale; }
    void set_position_and_rotation(Vec3 position, Quat rotation);

    // Only rotation applies, so scale doesn't change the length of these axes.
    Vec3 forward() const { return rotation() * math::forward; }
    Vec3 right() const { return rotation() * math::right; }
    Vec3 up() const { return rotation() * math::up; }
    void set_forward(Vec3 direction) { set_rotation(math::look_rotation(direction)); }

    Mat4 local_to_world() const { return world_values().matrix; }
    Mat4 world_to_local() const;
    Vec3 transform_point(Vec3 local_point) const;
    Vec3 inverse_transform_point(Vec3 world_point) const;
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

    // Engine side: the one watcher told of this transform's changes, or none.
    // The world values count as read once it is set.
    void set_watcher(TransformWatcher* watcher) {
        watcher_ = watcher;
        if (watcher) world_values();
    }
    TransformWatcher* watcher() const { return watcher_; }

private:
    friend class Object;

    // The world values as of the last change above or at this transform.
    struct WorldValues {
        Mat4 matrix{1.0f};
        Quat rotation = math::identity();
        Vec3 scale{1.0f};
    };
    const WorldValues& world_values() const {
        if (stale_) refresh();
        return world_;
    }
    void refresh() const;
    // Marks this transform and everything under it as changed. Below a
    // transform that is already marked everything is marked too.
    void moved();

    Object* owner_;
    Vec3 local_position_{0.0f};
    Quat local_rotation_ = math::identity();
    Vec3 local_scale_{1.0f};
    mutable WorldValues world_;
    mutable bool stale_ = true;
    TransformWatcher* watcher_ = nullptr;
};

}  // namespace engine
