/*
 * Turns Bullet's contact points into trigger and collision hooks by comparing each step with the
 * one before. update first sorts the points into overlapping and touching pairs, then lists the
 * changes as events, stores the new sets and only then runs the hooks. That order matters because
 * a hook can lead back into forget, which edits the same sets while events are still waiting.
 * forget takes a departing collider out of both sets and sends its trigger exits itself. Events
 * hold their colliders as handles, so one destroyed by an earlier hook is skipped.
 */
#include "engine/physics/detail/contact_tracker.h"

#include <btBulletDynamicsCommon.h>

#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collision.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/physics_scene.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

namespace {

// The smaller id goes into the high half, so the order of the arguments does not matter: (7, 3)
// and (3, 7) both give 0x0000000300000007.
std::uint64_t key_of(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

bool involves(std::uint64_t key, std::uint32_t id) {
    return static_cast<std::uint32_t>(key >> 32) == id || static_cast<std::uint32_t>(key) == id;
}

// The objects that hear about a collider's contacts: its own, and that of the
// rigid body it belongs to when that is another one. Objects that are being
// switched off or destroyed hear nothing.
template <class Deliver>
void for_each_listener(Collider& self, Deliver&& deliver) {
    Object& own = self.object();
    if (own.active_in_hierarchy() && !own.is_destroyed()) deliver(own);
    // The body is skipped when it sits on the collider's own object, which would otherwise hear
    // the same event twice.
    if (Rigidbody* body = self.attached_rigidbody(); body && &body->object() != &own) {
        Object& carrier = body->object();
        if (carrier.active_in_hierarchy() && !carrier.is_destroyed()) deliver(carrier);
    }
}

void deliver_trigger(World& world, bool enter, Collider& self, Collider& other) {
    for_each_listener(self, [&](Object& listener) {
        if (enter) {
            world.dispatch_trigger_enter(listener, other);
        } else {
            world.dispatch_trigger_exit(listener, other);
        }
    });
}

// Both sides of a trigger pair, the trigger's own side first.
void deliver_trigger_pair(World& world, bool enter, Collider& a, Collider& b) {
    // When both or neither are triggers, a goes first; neither can happen for an exit if the flag
    // was cleared after the overlap began.
    Collider& first = a.is_trigger || !b.is_trigger ? a : b;
    Collider& second = &first == &a ? b : a;
    deliver_trigger(world, enter, first, second);
    deliver_trigger(world, enter, second, first);
}

// The entry pointers refer to the scene's own records and are used only before hooks run, since a
// hook may unregister a collider.
struct Found {
    const ColliderEntry* lo = nullptr;
    const ColliderEntry* hi = nullptr;
    // As the lower-id side sees them.
    std::vector<ContactPoint> contacts;
};

enum class EventKind { trigger_exit, trigger_enter, collision_enter };

struct Event {
    EventKind kind;
    std::uint64_t key;
    Handle<Collider> lo;
    Handle<Collider> hi;
    Collision for_lo;
    Collision for_hi;
};

Collision collision_with(const ColliderEntry& other, Vec3 relative_velocity, std::vector<ContactPoint> contacts) {
    Collision c;
    c.collider = other.collider;
    c.object = Handle<Object>(other.collider->object());
    c.relative_velocity = relative_velocity;
    c.contacts = std::move(contacts);
    return c;
}

}  // namespace

void ContactTracker::update(World& world, const PhysicsScene& scene, btDispatcher& dispatcher) {
    std::unordered_map<std::uint64_t, Found> overlaps;
    std::unordered_map<std::uint64_t, Found> touches;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            const ColliderEntry* a = scene.collider_at(manifold->getBody0(), point.m_index0);
            const ColliderEntry* b = scene.collider_at(manifold->getBody1(), point.m_index1);
            if (!a || !b || a == b) continue;
            const float distance = point.getDistance();
            const bool trigger = a->trigger || b->trigger;
            // A trigger needs a distance of zero or less, while solids get the offset but need at
            // least one simulated side: a gap of 0.005 counts for two solids but not for a
            // trigger.
            if (trigger ? distance > 0.0f : distance > contact_offset || !(scene.dynamic(*a) || scene.dynamic(*b)))
                continue;
            const bool a_is_lo = a->id < b->id;
            // Several points, even from different manifolds, can belong to one pair; the first
            // fixes the sides and later ones add to its contacts.
            auto [it, inserted] = (trigger ? overlaps : touches).try_emplace(key_of(a->id, b->id));
            if (inserted) {
                it->second.lo = a_is_lo ? a : b;
                it->second.hi = a_is_lo ? b : a;
            }
            if (trigger) continue;
            // Bullet's normal points from body 1 toward body 0.
            const Vec3 toward_a = to_vec3(point.m_normalWorldOnB);
            ContactPoint contact;
            contact.point = to_vec3((point.m_positionWorldOnA + point.m_positionWorldOnB) * btScalar(0.5));
            contact.normal = a_is_lo ? toward_a : -toward_a;
            contact.separation = distance;
            it->second.contacts.push_back(contact);
        }
    }

    std::vector<Event> events;
    for (const auto& [key, pair] : overlapping_)
        if (!overlaps.contains(key)) events.push_back({EventKind::trigger_exit, key, pair.lo, pair.hi, {}, {}});
    std::unordered_map<std::uint64_t, Pair> now_overlapping;
    for (const auto& [key, found] : overlaps) {
        if (!overlapping_.contains(key))
            events.push_back({EventKind::trigger_enter, key, found.lo->collider, found.hi->collider, {}, {}});
        now_overlapping.emplace(key, Pair{found.lo->collider, found.hi->collider});
    }
    // Stored before any hook runs, so a forget called from a hook removes pairs from the new set.
    overlapping_ = std::move(now_overlapping);

    std::unordered_set<std::uint64_t> now_touching;
    for (auto& [key, found] : touches) {
        now_touching.insert(key);
        if (touching_.contains(key)) continue;
        // Velocities from before the step, because the solver has already changed the current
        // ones.
        const Vec3 lo_velocity = scene.velocity_of(*found.lo);
        const Vec3 hi_velocity = scene.velocity_of(*found.hi);
        // Copied before the move below empties found.contacts; the other side sees the same points
        // with the normals reversed.
        std::vector<ContactPoint> flipped = found.contacts;
        for (ContactPoint& c : flipped) c.normal = -c.normal;
        events.push_back({EventKind::collision_enter, key, found.lo->collider, found.hi->collider,
                          collision_with(*found.hi, hi_velocity - lo_velocity, std::move(found.contacts)),
                          collision_with(*found.lo, lo_velocity - hi_velocity, std::move(flipped))});
    }
    touching_ = std::move(now_touching);

    // Hooks may switch colliders off (which ends their pairs at once), so each
    // event is checked against the state as it is when its turn comes.
    for (const Event& event : events) {
        Collider* lo = event.lo.get();
        Collider* hi = event.hi.get();
        if (!lo || !hi) continue;
        switch (event.kind) {
            case EventKind::trigger_exit:
                // The pair has already left overlapping_, so forget cannot have sent this exit as
                // well.
                deliver_trigger_pair(world, false, *lo, *hi);
                break;
            case EventKind::trigger_enter:
                if (overlapping_.contains(event.key)) deliver_trigger_pair(world, true, *lo, *hi);
                break;
            case EventKind::collision_enter:
                // forget drops the key when a side leaves physics, which cancels an enter that is
                // still waiting.
                if (!touching_.contains(event.key)) break;
                for_each_listener(*lo,
                                  [&](Object& listener) { world.dispatch_collision_enter(listener, event.for_lo); });
                for_each_listener(*hi,
                                  [&](Object& listener) { world.dispatch_collision_enter(listener, event.for_hi); });
                break;
        }
    }
}

// Pairs are copied out and erased before the first hook, so a hook that makes another collider
// leave does not disturb a running loop over overlapping_. Touching pairs end silently, as solids
// have no exit event.
void ContactTracker::forget(Collider& leaving, std::uint32_t id) {
    std::vector<Pair> ended;
    for (auto it = overlapping_.begin(); it != overlapping_.end();) {
        if (involves(it->first, id)) {
            ended.push_back(it->second);
            it = overlapping_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(touching_, [id](std::uint64_t key) { return involves(key, id); });
    World& world = leaving.world();
    for (const Pair& pair : ended) {
        Collider* other = pair.lo.get() == &leaving ? pair.hi.get() : pair.lo.get();
        if (other) deliver_trigger_pair(world, false, leaving, *other);
    }
}

}  // namespace engine::detail
