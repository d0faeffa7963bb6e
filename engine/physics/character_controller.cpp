#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/detail/physics_scene.h"
#include "engine/physics/physics_system.h"

namespace engine {

namespace {
constexpr int max_slides = 4;
constexpr float min_move = 1e-5f;
// The look at the surface behind an edge starts this far above the contact.
constexpr float probe_height = 0.05f;
}  // namespace

CharacterController::CharacterController(const CharacterController& other)
    : Collider(other),
      radius(other.radius),
      height(other.height),
      skin_width(other.skin_width),
      step_offset(other.step_offset),
      slope_limit(other.slope_limit) {}

ColliderShape CharacterController::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = 1;
    return s;
}

CharacterController::Capsule CharacterController::swept_capsule() const {
    const Vec3 scale = glm::abs(transform().lossy_scale());
    const float skin = std::max(skin_width, 0.0f);
    const float r = std::abs(radius) * std::max(scale.x, scale.z) + skin;
    return {r, std::max(std::abs(height) * scale.y + 2.0f * skin, 2.0f * r)};
}

bool CharacterController::walkable(detail::PhysicsScene& scene, const Capsule& capsule, Vec3 position, Vec3 point,
                                   Vec3 normal) const {
    const float limit = std::cos(math::deg_to_rad * slope_limit);
    if (normal.y >= limit) return true;
    if (normal.y <= 0.0f) return false;
    // The round of the foot against an edge leans the contact normal; what
    // decides is the surface just behind the edge, if the edge is low enough.
    const float feet = position.y - 0.5f * capsule.height;
    if (point.y - feet > step_offset || point.y > feet + capsule.radius) return false;
    const Vec3 inward = -math::normalized(Vec3(normal.x, 0.0f, normal.z));
    const auto top =
        scene.probe_down(*this, point + inward * 1e-3f + Vec3(0.0f, probe_height, 0.0f), 2.0f * probe_height);
    return top && top->y >= limit;
}

Vec3 CharacterController::slide(detail::PhysicsScene& scene, const Capsule& capsule, Vec3 position, Vec3 motion,
                                CollisionFlags& flags) const {
    const float ceiling = -std::cos(math::deg_to_rad * slope_limit);
    Vec3 remaining = motion;
    for (int i = 0; i < max_slides && glm::length(remaining) > min_move; ++i) {
        const auto hit = scene.sweep_capsule(*this, capsule.radius, capsule.height, position, position + remaining);
        if (!hit) {
            position += remaining;
            break;
        }
        position += remaining * hit->fraction;
        remaining *= 1.0f - hit->fraction;
        const Vec3 n = hit->normal;
        Vec3 next;
        if (walkable(scene, capsule, position, hit->point, n)) {
            flags |= CollisionFlags::below;
            // On walkable ground the walk goes on along it; the push into it
            // (gravity) ends here, so the character does not slide downhill.
            next = math::project_on_plane(Vec3(remaining.x, 0.0f, remaining.z), n);
        } else if (n.y <= ceiling) {
            flags |= CollisionFlags::above;
            next = math::project_on_plane(remaining, n);
        } else {
            flags |= CollisionFlags::sides;
            next = math::project_on_plane(remaining, n);
            // A slope too steep to walk is not climbed by pushing into it.
            if (next.y > 0.0f && n.y > 0.0f)
                next = math::project_on_plane(remaining, math::normalized(Vec3(n.x, 0.0f, n.z)));
        }
        // In a corner the slide would turn back against the request: stop there.
        if (glm::dot(next, motion) <= 0.0f) break;
        remaining = next;
    }
    return position;
}

CollisionFlags CharacterController::move(Vec3 displacement) {
    Transform& t = transform();
    const float dt = clock().delta_time();
    PhysicsSystem* physics = PhysicsSystem::of(world());
    CollisionFlags flags = CollisionFlags::none;
    const Vec3 offset = t.rotation() * (center * t.lossy_scale());
    const Vec3 start = t.position() + offset;
    Vec3 end = start + displacement;
    if (physics && in_physics()) {
        detail::PhysicsScene& scene = physics->scene();
        scene.ensure_current();
        const Capsule capsule = swept_capsule();
        const Vec3 clear = start + scene.capsule_depenetration(*this, capsule.radius, capsule.height, start);
        end = slide(scene, capsule, clear, displacement, flags);
    }
    t.set_position(end - offset);
    if (physics && in_physics()) physics->scene().place_controller(*this);
    velocity_ = dt > 0.0f ? (end - start) / dt : Vec3(0.0f);
    grounded_ = has_flag(flags, CollisionFlags::below);
    flags_ = flags;
    return flags;
}

bool CharacterController::simple_move(Vec3 speed) {
    const float dt = clock().delta_time();
    PhysicsSystem* physics = PhysicsSystem::of(world());
    const Vec3 gravity = physics ? physics->gravity() : Vec3(0.0f, -9.81f, 0.0f);
    // On the ground a single step's worth of gravity keeps the capsule pressed to it.
    fall_velocity_ = grounded_ ? gravity * dt : fall_velocity_ + gravity * dt;
    move((Vec3(speed.x, 0.0f, speed.z) + fall_velocity_) * dt);
    return grounded_;
}

}  // namespace engine
