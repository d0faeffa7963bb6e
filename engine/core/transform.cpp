/*
 * Derives world poses from local ones and moves objects about the hierarchy. Only local values are
 * authoritative: world setters convert through the parent into local values and then call moved,
 * which marks the subtree stale, and the next read rebuilds through refresh. Parent and child
 * links are stored on Object, so set_parent edits those lists and also keeps scene ownership and
 * active hooks in step.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Scales the rotation's columns, so a point is scaled first, then rotated, then moved. With scale
// 2, no rotation and t.x = 5, local x = 1 lands at 7.
Mat4 trs(Vec3 t, Quat r, Vec3 s) {
    Mat4 m = glm::mat4_cast(r);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(t, 1.0f);
    return m;
}
}  // namespace

Transform::~Transform() {
    if (watcher_) watcher_->transform_gone(*this);
}

Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }

// Reading the parent's values refreshes stale ancestors first, so an up-to-date transform never
// sits under a stale one. The world scale is a per-axis product and ignores any skew that rotated,
// unevenly scaled parents put into the matrix.
void Transform::refresh() const {
    const Mat4 local = trs(local_position_, local_rotation_, local_scale_);
    if (const Transform* p = parent()) {
        const WorldValues& above = p->world_values();
        world_.matrix = above.matrix * local;
        world_.rotation = above.rotation * local_rotation_;
        world_.scale = above.scale * local_scale_;
    } else {
        world_.matrix = local;
        world_.rotation = local_rotation_;
        world_.scale = local_scale_;
    }
    stale_ = false;
}

// Stopping at a stale transform is correct because everything below it is stale too. It also means
// a watcher hears of a run of setters once, until something reads the world values again.
void Transform::moved() {
    if (stale_) return;
    stale_ = true;
    if (watcher_) watcher_->transform_moved(*this);
    for (const auto& child : owner_->children_) child->transform_.moved();
}

// Under an unrotated parent at x = 10 with scale 2, a world x of 14 is stored as local x = 2.
void Transform::set_position(Vec3 value) {
    const Transform* p = parent();
    local_position_ = p ? p->inverse_transform_point(value) : value;
    moved();
}

void Transform::set_rotation(Quat value) {
    const Transform* p = parent();
    local_rotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * value : value);
    moved();
}

void Transform::set_position_and_rotation(Vec3 position_value, Quat rotation_value) {
    set_position(position_value);
    set_rotation(rotation_value);
}

Mat4 Transform::world_to_local() const { return glm::inverse(world_values().matrix); }

Vec3 Transform::transform_point(Vec3 local_point) const {
    return Vec3(world_values().matrix * Vec4(local_point, 1.0f));
}

Vec3 Transform::inverse_transform_point(Vec3 world_point) const {
    return Vec3(world_to_local() * Vec4(world_point, 1.0f));
}

// Uses the rotation alone, so the length is kept whatever the scale.
Vec3 Transform::inverse_transform_direction(Vec3 world_direction) const {
    return glm::inverse(rotation()) * world_direction;
}

// The zero w leaves the translation out, while rotation and scale still apply.
Vec3 Transform::transform_vector(Vec3 local_vector) const {
    return Vec3(world_values().matrix * Vec4(local_vector, 0.0f));
}

// A self offset is turned by the rotation but not scaled, so its length is in world units.
void Transform::translate(Vec3 offset, Space relative_to) {
    set_position(position() + (relative_to == Space::self ? transform_direction(offset) : offset));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::rotate(Vec3 euler_degrees, Space relative_to) {
    const Quat q = math::euler(euler_degrees);
    if (relative_to == Space::self) {
        set_local_rotation(local_rotation_ * q);
    } else {
        set_rotation(q * rotation());
    }
}

// Swings the position about the point and turns the object by the same angle. At (3,0,0), 180
// degrees about the y axis through the origin gives (-3,0,0).
void Transform::rotate_around(Vec3 point, Vec3 axis, float degrees) {
    const Quat q = math::angle_axis(degrees, axis);
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::look_at(Vec3 world_target, Vec3 world_up) {
    const Vec3 d = world_target - position();
    // A target this close gives no usable direction, so the rotation is kept.
    if (glm::length(d) < math::epsilon) return;
    set_rotation(math::look_rotation(d, world_up));
}

void Transform::set_parent(Transform* new_parent, bool world_position_stays) {
    Object& self = *owner_;
    Object* target = new_parent ? &new_parent->object() : nullptr;
    if (target == self.parent_) return;
    for (Object* o = target; o; o = o->parent_)
        if (o == &self) return;  // would make a cycle

    // Read before relinking, since these values are derived through the old parent.
    const Vec3 world_pos = position();
    const Quat world_rot = rotation();
    const Vec3 world_scale = lossy_scale();
    const bool was_active = self.active_in_hierarchy();

    std::unique_ptr<Object> owned;
    if (Object* p = self.parent_) {
        auto it = std::find_if(p->children_.begin(), p->children_.end(),
                               [&](const auto& ch) { return ch.get() == &self; });
        // The local pointer owns the object while it is in neither list.
        owned = std::move(*it);
        p->children_.erase(it);
    } else {
        owned = self.scene_->release_root(self);
    }
    if (target) {
        // Objects under a parent belong to the parent's scene.
        std::function<void(Object&)> move_scene = [&](Object& o) {
            o.scene_ = target->scene_;
            for (auto& ch : o.children_) move_scene(*ch);
        };
        move_scene(self);
        self.parent_ = target;
        target->children_.push_back(std::move(owned));
    } else {
        // A detached object becomes a root of the scene it was already in; adopt_root clears
        // parent_.
        self.scene_->adopt_root(std::move(owned));
    }
    moved();

    if (world_position_stays) {
        set_position(world_pos);
        set_rotation(world_rot);
        // Divides out the parent's scale per axis: world 6 under a parent of 2 gives local 3. An
        // axis where the parent is 0 takes the world scale as it is.
        const Vec3 parent_scale = target ? target->transform_.lossy_scale() : Vec3(1.0f);
        local_scale_ = Vec3(parent_scale.x != 0.0f ? world_scale.x / parent_scale.x : world_scale.x,
                            parent_scale.y != 0.0f ? world_scale.y / parent_scale.y : world_scale.y,
                            parent_scale.z != 0.0f ? world_scale.z / parent_scale.z : world_scale.z);
        moved();
    }
    // Hooks run last, with links and pose settled, and only if the move changed whether the object
    // is active in the hierarchy.
    const bool now_active = self.active_in_hierarchy();
    if (was_active != now_active && !self.destroying_) self.world().on_active_changed(self, now_active);
}

Transform& Transform::root() const { return owner_->root().transform_; }
int Transform::child_count() const { return owner_->child_count(); }
Transform& Transform::child(int index) const { return owner_->child(index).transform_; }

// Takes one name per step among direct children, the first match winning, with no backtracking.
// "Pivot/Camera" finds child Pivot, then Camera beneath it. An empty path returns this transform,
// and inactive children count.
Transform* Transform::find(std::string_view path) const {
    const Object* current = owner_;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& ch : current->children_)
            if (ch->name() == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(&current->transform_);
}

// A transform counts as a child of itself.
bool Transform::is_child_of(const Transform& ancestor) const {
    for (const Object* o = owner_; o; o = o->parent_)
        if (&o->transform_ == &ancestor) return true;
    return false;
}

int Transform::sibling_index() const {
    const Object* p = owner_->parent_;
    const auto& list = p ? p->children_ : owner_->scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner_) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
