// Ray casts, sphere casts, overlaps and the character controller's capsule
// sweeps against the Bullet world.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/physics_scene.h"

namespace engine::detail {

namespace {

// Bodies are let through the broadphase; their compound children are judged one by one.
bool proxy_passes(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
    // A body has one proxy for its whole compound, so it passes here and addSingleResult filters
    // the child that was hit. A collider with its own object can be judged at once, which saves
    // the detailed test. Anything without one of the two tags is refused.
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == collider_tag)
        return filter.accepts(*static_cast<const ColliderEntry*>(object->getUserPointer()));
    return object->getUserIndex() == body_tag;
}

// Bullet reports a compound's child index in m_triangleIndex. For a mesh the field holds a
// triangle number instead, which does no harm because collider_at ignores the index for a collider
// with its own object. The result -1 names no child.
int child_index(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// The fraction runs along the clipped segment that was cast, not along the caller's ray.
struct RayHitRecord {
    const ColliderEntry* entry;
    float fraction;
    Vec3 normal;
};

// Gathers the nearest hit of every accepted collider, or only the nearest of all.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const PhysicsScene& scene, const QueryFilter& filter, bool nearest_only)
        : scene_(scene), filter_(filter), nearest_only_(nearest_only) {
        // Exact convex hits (the default is a faster approximation with
        // visibly wrong normals), and triangles met from their front only.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest | btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy_passes(proxy, filter_); }

    // m_closestHitFraction tells Bullet how far it still needs to look, so each branch below
    // decides which later hits can be reported. Gathering all colliders leaves it alone; looking
    // for the nearest shrinks it with each hit.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
        const ColliderEntry* entry = scene_.collider_at(result.m_collisionObject, child_index(result.m_localShapeInfo));
        // The limit stays as it was, so a rejected collider does not hide accepted ones behind it.
        if (!entry || !filter_.accepts(*entry)) return m_closestHitFraction;
        const btVector3 n = normal_in_world
                                ? result.m_hitNormalLocal
                                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const float fraction = result.m_hitFraction;
        if (nearest_only_) {
            // Bullet reports only hits nearer than m_closestHitFraction, so each new one replaces
            // the last.
            hits.assign(1, {entry, fraction, glm::normalize(to_vec3(n))});
            m_closestHitFraction = fraction;
            m_collisionObject = result.m_collisionObject;
            return fraction;
        }
        // A mesh can be crossed several times; hits at 0.7 and then 0.3 leave one record at 0.3.
        auto it = std::find_if(hits.begin(), hits.end(), [&](const RayHitRecord& h) { return h.entry == entry; });
        if (it == hits.end()) {
            hits.push_back({entry, fraction, glm::normalize(to_vec3(n))});
        } else if (fraction < it->fraction) {
            *it = {entry, fraction, glm::normalize(to_vec3(n))};
        }
        return m_closestHitFraction;
    }

    std::vector<RayHitRecord> hits;

private:
    const PhysicsScene& scene_;
    const QueryFilter& filter_;
    bool nearest_only_;
};

// The nearest accepted collider a convex shape meets along a sweep; with
// `blocking_only`, surfaces the motion slides along or leaves are ignored.
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    // The motion must not be zero, as normalizing it would give NaN; both callers return early
    // when the two ends coincide.
    SweepCollector(const PhysicsScene& scene, const QueryFilter& filter, Vec3 motion, bool blocking_only)
        : scene_(scene), filter_(filter), direction_(glm::normalize(motion)), blocking_only_(blocking_only) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy_passes(proxy, filter_); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normal_in_world) override {
        const ColliderEntry* entry =
            scene_.collider_at(result.m_hitCollisionObject, child_index(result.m_localShapeInfo));
        if (!entry || !filter_.accepts(*entry)) return m_closestHitFraction;
        const btVector3 n = normal_in_world
                                ? result.m_hitNormalLocal
                                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const Vec3 normal = glm::normalize(to_vec3(n));
        // A surface that blocks has a normal pointing against the motion. Walking along (1, 0, 0)
        // on a floor with normal (0, 1, 0) gives 0 and is ignored; falling along (0, -1, 0) gives
        // -1 and counts. The margin keeps small rounding errors from turning that floor into an
        // obstacle.
        if (blocking_only_ && glm::dot(normal, direction_) > -1e-3f) return m_closestHitFraction;
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        hit_entry = entry;
        hit = SweepHit{result.m_hitFraction, normal, to_vec3(result.m_hitPointLocal)};
        return result.m_hitFraction;
    }

    const ColliderEntry* hit_entry = nullptr;
    SweepHit hit;

private:
    const PhysicsScene& scene_;
    const QueryFilter& filter_;
    Vec3 direction_;
    bool blocking_only_;
};

// Every accepted collider touching or overlapping a query object.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const PhysicsScene& scene, const QueryFilter& filter, const btCollisionObject& query)
        : scene_(scene), filter_(filter), query_(query) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy_passes(proxy, filter_); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int index_a,
                             const btCollisionObjectWrapper* b, int, int index_b) override {
        // Bullet may hand over the pair in either order, so the query is found by address before
        // the other side's child index is picked.
        const bool query_is_a = a->getCollisionObject() == &query_;
        const btCollisionObjectWrapper* other = query_is_a ? b : a;
        const ColliderEntry* entry = scene_.collider_at(other->getCollisionObject(), query_is_a ? index_b : index_a);
        if (!entry || !filter_.accepts(*entry)) return 0.0f;
        const Vec3 on_other = to_vec3(query_is_a ? point.m_positionWorldOnB : point.m_positionWorldOnA);
        // The normal is kept as Bullet gives it, on B, whichever side the query was;
        // capsule_depenetration works out the sign.
        touches.push_back({entry, to_vec3(point.m_normalWorldOnB), on_other, point.getDistance()});
        return 0.0f;
    }

    struct Touch {
        const ColliderEntry* entry;
        Vec3 normal;
        Vec3 point_on_other;
        float distance;
    };
    std::vector<Touch> touches;

private:
    const PhysicsScene& scene_;
    const QueryFilter& filter_;
    const btCollisionObject& query_;
};

RaycastHit make_hit(const ColliderEntry& entry, Vec3 point, Vec3 normal, float distance) {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = entry.collider;
    hit.object = Handle<Object>(entry.collider->object());
    return hit;
}

btTransform at(Vec3 position) { return btTransform(btQuaternion::getIdentity(), to_bt(position)); }

// The capsule a controller sweeps and tests with.
btCapsuleShape controller_capsule(float radius, float height) {
    // Bullet wants the distance between the cap centres, not the whole length: radius 0.5 and
    // height 2 give 1. A height below twice the radius yields 0, which leaves a sphere.
    return btCapsuleShape(radius, std::max(0.0f, height - 2.0f * radius));
}

QueryFilter controller_filter(const CharacterController& controller) {
    QueryFilter filter;
    // Triggers do not stop a controller, and the exclusion covers colliders under its own object,
    // which move with it and must not block it.
    filter.solid_only = true;
    filter.exclude_under = &controller.object();
    return filter;
}

}  // namespace

// Narrows near and far to the part of the ray inside the world's bounds, one axis at a time, and
// returns false when nothing is left. For a ray along x with bounds of -11 and 11 after padding,
// origin x -20 and direction x 1, the range 0 to 1000 becomes 9 to 31.
bool PhysicsScene::clip_to_world(Vec3 origin, Vec3 direction, float padding, float& near, float& far) const {
    btVector3 low, high;
    broadphase_->getBroadphaseAabb(low, high);
    // The padding leaves room for a sphere whose centre passes outside the bounds while its
    // surface reaches in.
    const Vec3 lo = to_vec3(low) - Vec3(padding + 1.0f);
    const Vec3 hi = to_vec3(high) + Vec3(padding + 1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of planes would divide by almost zero; it misses when it
        // starts outside them, and this axis sets no limit when it starts between them.
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / direction[axis];
        float t1 = (hi[axis] - origin[axis]) / direction[axis];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
    }
    // Bounds wholly behind the origin make far negative, which fails here because the callers
    // start near at 0.
    return near <= far;
}

// Long rays are cut to the world's bounds first: Bullet measures hits as a
// fraction of the ray, and single precision over an endless ray is no precision.
std::vector<RaycastHit> PhysicsScene::raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                                                  const QueryFilter& filter) {
    float near = 0.0f;
    float far = max_distance;
    if (!clip_to_world(origin, direction, 0.0f, near, far)) return {};
    const Vec3 from = origin + direction * near;
    const Vec3 to = origin + direction * far;
    RayCollector collector(*this, filter, false);
    world_->rayTest(to_bt(from), to_bt(to), collector);
    std::vector<RaycastHit> hits;
    hits.reserve(collector.hits.size());
    for (const RayHitRecord& h : collector.hits) {
        // The fraction is turned back into a distance from the original origin: near 9, far 31 and
        // fraction 0.5 give 20. The direction must have unit length for this to be in world units.
        const float distance = near + h.fraction * (far - near);
        hits.push_back(make_hit(*h.entry, origin + direction * distance, h.normal, distance));
    }
    // The order is that of Bullet's reports, not of distance.
    return hits;
}

std::optional<RaycastHit> PhysicsScene::raycast(Vec3 origin, Vec3 direction, float max_distance,
                                                const QueryFilter& filter) {
    float near = 0.0f;
    float far = max_distance;
    if (!clip_to_world(origin, direction, 0.0f, near, far)) return std::nullopt;
    RayCollector collector(*this, filter, true);
    world_->rayTest(to_bt(origin + direction * near), to_bt(origin + direction * far), collector);
    if (collector.hits.empty()) return std::nullopt;
    const RayHitRecord& h = collector.hits.front();
    const float distance = near + h.fraction * (far - near);
    return make_hit(*h.entry, origin + direction * distance, h.normal, distance);
}

std::optional<RaycastHit> PhysicsScene::sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance,
                                                    const QueryFilter& filter) {
    float near = 0.0f;
    float far = max_distance;
    if (!clip_to_world(origin, direction, radius, near, far)) return std::nullopt;
    const Vec3 from = origin + direction * near;
    const Vec3 to = origin + direction * far;
    // Clipping can leave a single point, and SweepCollector cannot normalize a zero motion.
    if (from == to) return std::nullopt;
    btSphereShape sphere(radius);
    SweepCollector collector(*this, filter, to - from, false);
    world_->convexSweepTest(&sphere, at(from), at(to), collector);
    if (!collector.hit_entry) return std::nullopt;
    // The distance is how far the sphere's centre travelled, while the hit's point lies on the
    // surface that was met.
    const float distance = near + collector.hit.fraction * (far - near);
    return make_hit(*collector.hit_entry, collector.hit.point, collector.hit.normal, distance);
}

std::vector<Handle<Collider>> PhysicsScene::overlap_sphere(Vec3 center, float radius, const QueryFilter& filter) {
    btSphereShape sphere(radius);
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(at(center));
    OverlapCollector collector(*this, filter, query);
    world_->contactTest(&query, collector);
    std::vector<Handle<Collider>> found;
    std::vector<const ColliderEntry*> seen;
    for (const auto& touch : collector.touches) {
        // Contact points are reported one by one, so a collider touched at three points would
        // otherwise be listed three times.
        if (std::find(seen.begin(), seen.end(), touch.entry) != seen.end()) continue;
        seen.push_back(touch.entry);
        found.push_back(touch.entry->collider);
    }
    return found;
}

// The two ends are positions of the upright capsule's centre. The segment is not clipped, so the
// fraction in the result applies to the whole way between them.
std::optional<SweepHit> PhysicsScene::sweep_capsule(const CharacterController& controller, float radius, float height,
                                                    Vec3 from, Vec3 to) {
    if (from == to) return std::nullopt;
    const btCapsuleShape capsule = controller_capsule(radius, height);
    const QueryFilter filter = controller_filter(controller);
    SweepCollector collector(*this, filter, to - from, true);
    world_->convexSweepTest(&capsule, at(from), at(to), collector);
    if (!collector.hit_entry) return std::nullopt;
    return collector.hit;
}

// Finds an offset that frees the capsule, without moving anything. Each of up to four rounds
// undoes the deepest overlap and measures again from the new place, since leaving one wall can
// push into another or clear several overlaps at once. The offset stays zero when nothing
// overlaps, and some overlap may remain after the last round.
Vec3 PhysicsScene::capsule_depenetration(const CharacterController& controller, float radius, float height,
                                         Vec3 center) {
    btCapsuleShape capsule = controller_capsule(radius, height);
    const QueryFilter filter = controller_filter(controller);
    btCollisionObject query;
    query.setCollisionShape(&capsule);
    Vec3 moved(0.0f);
    for (int round = 0; round < 4; ++round) {
        query.setWorldTransform(at(center + moved));
        OverlapCollector collector(*this, filter, query);
        world_->contactTest(&query, collector);
        // The touch left by the previous move is no overlap to undo, and a
        // rigid body that ran into the controller does not push it.
        const OverlapCollector::Touch* deepest = nullptr;
        for (const auto& touch : collector.touches)
            if (touch.distance < -1e-3f && !dynamic(*touch.entry) && (!deepest || touch.distance < deepest->distance))
                deepest = &touch;
        if (!deepest) break;
        // Out along the contact normal, on the side where the capsule's centre is.
        const Vec3 away = glm::dot(deepest->normal, center + moved - deepest->point_on_other) >= 0.0f
                              ? deepest->normal
                              : -deepest->normal;
        // The distance is negative in an overlap, so -0.2 with away (1, 0, 0) adds 0.2 along x.
        moved += away * -deepest->distance;
    }
    return moved;
}

// Returns the ground's normal, not its distance; an empty result means the ray met no accepted
// collider within length.
std::optional<Vec3> PhysicsScene::probe_down(const CharacterController& controller, Vec3 from, float length) {
    const QueryFilter filter = controller_filter(controller);
    RayCollector collector(*this, filter, true);
    world_->rayTest(to_bt(from), to_bt(from + Vec3(0.0f, -length, 0.0f)), collector);
    if (collector.hits.empty()) return std::nullopt;
    return collector.hits.front().normal;
}

// Brings Bullet's copy of the capsule to the controller's transform at once, without a full sync.
// Storing the pose as well lets the next sync see that nothing is left to do.
void PhysicsScene::place_controller(const CharacterController& controller) {
    ColliderEntry* entry = entry_of(controller);
    if (!entry || !entry->object) return;
    entry->pose = collider_pose(*entry);
    entry->object->setWorldTransform(entry->pose);
    // Queries find the object through its bounds, which do not follow setWorldTransform by
    // themselves.
    world_->updateSingleAabb(entry->object.get());
}

}  // namespace engine::detail
