#pragma once
// The Bullet side of the physics system: the dynamics world, the colliders and
// rigid bodies registered with it, keeping their Bullet poses in step with
// their objects, the simulation step, and the queries.
//
// A collider is placed in one of two ways:
//  - in the compound shape of the rigid body that moves it (solid primitives
//    under an enabled rigid body), or
//  - as a collision object of its own: fixed (no rigid body: moved only when its
//    object is), or moving (a trigger under a rigid body, or a character
//    controller), which is what lets it report contacts with fixed colliders.
// Contacts are reported the way common engines do: trigger contacts when at
// least one side moves, collisions when at least one side is a non-kinematic
// rigid body. Two fixed colliders never report anything.
//
// Bullet is kept in step with the objects by what changed, not by reading
// every collider: the scene watches the transforms of its colliders' and
// bodies' objects, and a sync reads only those that moved (or whose parents
// did) and the colliders that joined since the last one. A collider that
// never moves costs nothing per step. Shape fields changed later are seen
// when the object moves, or at the next sync_transforms().

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/detail/contact_tracker.h"
#include "engine/physics/detail/shape_factory.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class World;
class Rigidbody;
class CharacterController;
}  // namespace engine

namespace engine::detail {

struct BodyEntry;

// Tags on Bullet's collision objects saying what their user pointer points to.
inline constexpr int collider_tag = 1;
inline constexpr int body_tag = 2;

struct ColliderEntry {
    std::uint32_t id = 0;
    Handle<Collider> collider;
    ColliderShape built_from;
    Vec3 built_scale{1.0f};
    BuiltShape shape;
    bool trigger = false;
    bool controller = false;
    // Its own collision object, unless it is part of a body's compound.
    std::unique_ptr<btCollisionObject> object;
    // The body that moves it: it is that body's compound child `child`, or
    // (with its own object) a trigger that follows the body.
    BodyEntry* body = nullptr;
    int child = -1;
    // The pose last given to Bullet: world pose of its own object, or pose in the body's frame.
    btTransform pose = btTransform::getIdentity();
};

struct BodyEntry {
    std::uint32_t id = 0;
    Handle<Rigidbody> rigidbody;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> children;
    bool kinematic = false;
    // The object's pose as the physics system last wrote or read it; any other
    // pose found there was set by game code and teleports the body.
    Vec3 written_position{0.0f};
    Quat written_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 velocity_before_step{0.0f};
    // Set while the body waits in the sync's list of bodies to refresh.
    bool touched = false;
    bool reshaped = false;
};

struct QueryFilter {
    int layer_mask = ~0;
    bool hit_triggers = true;
    // Colliders on this object or under it are left out (a controller's own body).
    const Object* exclude_under = nullptr;
    bool solid_only = false;

    bool accepts(const ColliderEntry& entry) const;
};

struct SweepHit {
    float fraction = 1.0f;
    Vec3 normal{0.0f};
    Vec3 point{0.0f};
};

class PhysicsScene final : public TransformWatcher {
public:
    PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;
    ~PhysicsScene();

    void register_collider(Collider& collider);
    void unregister_collider(Collider& collider);
    void register_body(Rigidbody& rigidbody);
    void unregister_body(Rigidbody& rigidbody);

    // Objects may have moved since Bullet last saw them (a new engine phase began).
    void mark_moved() { poses_current_ = false; }
    // Brings Bullet up to date with the objects when they may have moved.
    void ensure_current();
    // Reads the poses (and shapes) of what moved or joined since the last sync.
    void sync_changes();
    // Always reads every collider and body pose from its object.
    void sync();
    // How many collider and body poses the syncs have read from their objects.
    std::uint64_t poses_read() const { return poses_read_; }

    void transform_moved(Transform& transform) override;
    void transform_gone(Transform& transform) override;

    // One simulation step of `step` seconds, then the contact hooks.
    void step(World& world, float step);

    Vec3 gravity() const;
    void set_gravity(Vec3 value);

    BodyEntry* body(std::uint32_t id);
    const ColliderEntry* collider_at(const btCollisionObject* object, int child) const;

    // Queries (physics_queries.cpp). Directions must be unit length, distances positive.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance, const QueryFilter& filter);
    std::vector<RaycastHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance, const QueryFilter& filter);
    std::optional<RaycastHit> sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance,
                                          const QueryFilter& filter);
    std::vector<Handle<Collider>> overlap_sphere(Vec3 center, float radius, const QueryFilter& filter);

    // Character controllers: an upright capsule of `radius` and full `height`
    // swept from `from` to `to` (centres), against solid colliders outside the
    // controller's own object; only surfaces the capsule moves into stop it.
    std::optional<SweepHit> sweep_capsule(const CharacterController& controller, float radius, float height, Vec3 from,
                                          Vec3 to);
    // How far to move a capsule at `center` to clear what it overlaps.
    Vec3 capsule_depenetration(const CharacterController& controller, float radius, float height, Vec3 center);
    // The surface normal of the first solid collider straight below `from`, within `length`.
    std::optional<Vec3> probe_down(const CharacterController& controller, Vec3 from, float length);
    // Gives Bullet the controller's new pose at once, so later queries see it.
    void place_controller(const CharacterController& controller);

private:
    ColliderEntry* entry_of(const Collider& collider);
    BodyEntry* owner_body(const Collider& collider);
    void build(ColliderEntry& entry);
    void place(ColliderEntry& entry);
    void unplace(ColliderEntry& entry);
    void rebuild(BodyEntry& body);
    void add_body_to_world(BodyEntry& body);
    void apply_settings(BodyEntry& body, float step);
    void apply_pending_motion(BodyEntry& body, float step);
    void write_back(BodyEntry& body);
    void watch(Transform& transform, ColliderEntry* collider, BodyEntry* body);
    void unwatch(Transform& transform, const ColliderEntry* collider, const BodyEntry* body);
    void sync_collider(ColliderEntry& entry);
    void sync_body(BodyEntry& body);
    // Refreshes the bounds of the bodies that a sync moved or reshaped.
    void finish_bodies();
    btTransform collider_pose(const ColliderEntry& entry) const;
    btTransform pose_in_body(const ColliderEntry& entry) const;
    bool dynamic(const ColliderEntry& entry) const;
    Vec3 velocity_of(const ColliderEntry& entry) const;
    // Clips a cast to the bounds of everything in the world; false when it misses them.
    bool clip_to_world(Vec3 origin, Vec3 direction, float padding, float& near, float& far) const;

    friend class ContactTracker;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> pair_filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::unordered_map<std::uint32_t, ColliderEntry> colliders_;
    std::unordered_map<std::uint32_t, BodyEntry> bodies_;
    std::uint32_t next_id_ = 1;
    bool poses_current_ = false;

    // What sits on each watched transform's object.
    struct Watched {
        std::vector<ColliderEntry*> colliders;
        BodyEntry* body = nullptr;
        bool queued = false;
    };
    std::unordered_map<Transform*, Watched> watched_;
    // Watched transforms that changed since the last sync, each once.
    std::vector<Transform*> moved_;
    // Colliders that joined since the last sync: game code may set their fields after they joined.
    std::vector<std::uint32_t> joined_;
    // Bodies whose pose or compound a sync changed.
    std::vector<BodyEntry*> touched_;
    std::uint64_t poses_read_ = 0;
    ContactTracker contacts_;
};

}  // namespace engine::detail
