/*
 * Mirrors the engine's colliders and rigid bodies in a Bullet world. Registering makes an entry,
 * and place then either merges the collider into its body's compound shape or gives it a collision
 * object of its own. Transforms report their moves through a watcher into a queue, which
 * sync_changes reads to bring Bullet's poses and bounds up to date. A step applies requested
 * poses, syncs, hands over settings and pending forces, simulates, writes poses back to the
 * transforms and lets the contact tracker deliver hooks last. Bullet's user pointers, the watch
 * lists and the bodies' child lists all point at entries, so an entry must keep its address until
 * it is unplaced and unwatched.
 */
#include "engine/physics/detail/physics_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

namespace {

// Broadphase groups; the pair filter below reads them.
constexpr int group_fixed = 1;
// Character controllers, kinematic bodies, and colliders that ride on a body with an object of
// their own.
constexpr int group_moving = 2;
constexpr int group_dynamic = 4;
// Added to the fixed or moving bit, never used alone.
constexpr int group_trigger = 8;

// The user index says which entry type the untyped user pointer holds, so it has to be checked
// before the cast.
const ColliderEntry* as_collider(const btCollisionObject* object) {
    return object->getUserIndex() == collider_tag ? static_cast<const ColliderEntry*>(object->getUserPointer())
                                                  : nullptr;
}

const BodyEntry* as_body(const btCollisionObject* object) {
    return object->getUserIndex() == body_tag ? static_cast<const BodyEntry*>(object->getUserPointer()) : nullptr;
}

// Pairs that can report something: a trigger with anything that moves, or
// solids where at least one is simulated. Never two parts of one body or of one object.
class PairFilter final : public btOverlapFilterCallback {
public:
    // Works on the union of both sides' groups. A controller (2) against a fixed wall (1) gives 3:
    // something moves, but nothing is simulated or a trigger, so no pair is made. The same
    // controller against a fixed trigger (1 + 8) gives 11 and passes both tests.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const int groups = a->m_collisionFilterGroup | b->m_collisionFilterGroup;
        if (!(groups & (group_moving | group_dynamic))) return false;
        if (!(groups & (group_dynamic | group_trigger))) return false;
        const auto* object_a = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* object_b = static_cast<const btCollisionObject*>(b->m_clientObject);
        return owner_of(object_a) != owner_of(object_b) && carrier_of(object_a) != carrier_of(object_b);
    }

private:
    // The body a collision object is or belongs to.
    static const void* owner_of(const btCollisionObject* object) {
        // A collider without a body is identified by its own collision object, so two unattached
        // colliders never count as parts of one body.
        if (const BodyEntry* body = as_body(object)) return body;
        const ColliderEntry* entry = as_collider(object);
        return entry && entry->body ? static_cast<const void*>(entry->body) : object;
    }
    // Catches two colliders with separate collision objects on one engine object. A body's
    // compound stands for itself here; owner_of is what keeps it apart from its own parts.
    static const void* carrier_of(const btCollisionObject* object) {
        const ColliderEntry* entry = as_collider(object);
        if (!entry) return object;
        const Collider* collider = entry->collider.get();
        return collider ? static_cast<const void*>(&collider->object()) : object;
    }
};

// Compares exactly, without tolerance: the smallest difference counts as a move.
bool same_pose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

// Bullet takes a mass of zero as immovable, so zero and negative masses become a tiny positive
// one, which also keeps impulse / mass finite.
float clamped_mass(float mass) { return std::max(mass, 1e-7f); }

// Bullet damps by (1 - d)^step; this d gives velocity *= 1 / (1 + drag * step).
float bullet_damping(float drag, float step) {
    if (!(drag > 0.0f) || !(step > 0.0f)) return 0.0f;
    // With drag 1 and a step of 0.02, d is 1 - 1.02^-50, about 0.63; Bullet then multiplies the
    // velocity by 0.37^0.02, about 0.98, which is 1 / 1.02.
    return 1.0f - std::pow(1.0f + drag * step, -1.0f / step);
}

}  // namespace

bool QueryFilter::accepts(const ColliderEntry& entry) const {
    const Collider* collider = entry.collider.get();
    if (!collider || !entry.shape.shape) return false;
    // solid_only wins over hit_triggers: with both set, triggers are still passed over.
    if (entry.trigger && (!hit_triggers || solid_only)) return false;
    const Object& object = collider->object();
    if (exclude_under && object.transform().is_child_of(exclude_under->transform())) return false;
    return layer_in_mask(object.layer(), layer_mask);
}

namespace {
// Bullet's default pools hold 4,096 contact manifolds and collision
// algorithms, about 4 MB, made up front. A level has a few bodies that touch
// anything (a falling animal, a shell case); beyond the pools Bullet
// allocates as it goes.
btDefaultCollisionConstructionInfo pool_sizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}
}  // namespace

// The Bullet world keeps the raw pointers it is given, so the configuration, dispatcher,
// broadphase and solver must be made before it and destroyed after it.
PhysicsScene::PhysicsScene()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(pool_sizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      pair_filter_(std::make_unique<PairFilter>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())) {
    world_->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Fixed colliders get their bounds updated when they are moved, not every step.
    world_->setForceUpdateAllAabbs(false);
    // With a callback set, Bullet no longer tests group against mask itself, so the AllFilter
    // masks passed when objects are added decide nothing about pairs.
    world_->getPairCache()->setOverlapFilterCallback(pair_filter_.get());
}

PhysicsScene::~PhysicsScene() {
    // Transforms can outlive the scene, so they must stop calling it before it goes.
    for (auto& [transform, watched] : watched_) transform->set_watcher(nullptr);
    for (auto& [id, entry] : colliders_)
        if (entry.object) world_->removeCollisionObject(entry.object.get());
    for (auto& [id, body] : bodies_) world_->removeRigidBody(body.body.get());
}

Vec3 PhysicsScene::gravity() const { return to_vec3(world_->getGravity()); }

void PhysicsScene::set_gravity(Vec3 value) {
    // Bodies carry the flag that disables world gravity, so they pick up the new value when
    // apply_settings next runs for them.
    world_->setGravity(to_bt(value));
    poses_current_ = false;
}

BodyEntry* PhysicsScene::body(std::uint32_t id) {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : &it->second;
}

ColliderEntry* PhysicsScene::entry_of(const Collider& collider) {
    auto it = colliders_.find(collider.physics_id_);
    return it == colliders_.end() ? nullptr : &it->second;
}

// For a body, `child` is the index of the hit shape in the compound. It can index `children`
// directly because rebuild adds the shapes in that order. An index out of range, such as -1, gives
// nullptr.
const ColliderEntry* PhysicsScene::collider_at(const btCollisionObject* object, int child) const {
    if (const ColliderEntry* entry = as_collider(object)) return entry;
    const BodyEntry* body = as_body(object);
    if (!body || child < 0 || child >= static_cast<int>(body->children.size())) return nullptr;
    return body->children[static_cast<std::size_t>(child)];
}

// Starts at the collider's own object and goes up, so the innermost registered body wins. A body
// that is not registered is passed over and an outer one can take the collider.
BodyEntry* PhysicsScene::owner_body(const Collider& collider) {
    for (const Object* o = &collider.object(); o; o = o->parent())
        if (const Rigidbody* rigidbody = o->get_component<Rigidbody>(); rigidbody && rigidbody->physics_id_ != 0)
            return body(rigidbody->physics_id_);
    return nullptr;
}

// A trigger or non-primitive shape on a simulated body has the body set but no child index, so it
// does not count as dynamic.
bool PhysicsScene::dynamic(const ColliderEntry& entry) const {
    return entry.body && entry.child >= 0 && !entry.body->kinematic;
}

// Taken before the simulation, so a contact hook can learn the speed of the impact rather than
// what the solver left of it. Colliders without a body, controllers among them, count as still.
Vec3 PhysicsScene::velocity_of(const ColliderEntry& entry) const {
    return entry.body ? entry.body->velocity_before_step : Vec3(0.0f);
}

// --- registration -------------------------------------------------------------

void PhysicsScene::register_collider(Collider& collider) {
    if (collider.physics_id_ != 0) return;
    const std::uint32_t id = next_id_++;
    ColliderEntry& entry = colliders_[id];
    entry.id = id;
    entry.collider = Handle<Collider>(collider);
    // Controllers are set apart in place: they are never triggers and never become part of a body.
    entry.controller = dynamic_cast<const CharacterController*>(&collider) != nullptr;
    collider.physics_id_ = id;
    watch(collider.transform(), &entry, nullptr);
    // Makes the next sync_changes read this collider again even if its transform stays put, since
    // fields such as the size or is_trigger may be set after it joined and no watcher reports
    // them.
    joined_.push_back(id);
    build(entry);
    place(entry);
}

void PhysicsScene::unregister_collider(Collider& collider) {
    ColliderEntry* entry = entry_of(collider);
    if (!entry) return;
    const std::uint32_t id = entry->id;
    // Must come before the erase: the collision object or the body's child list still points at
    // this entry.
    unplace(*entry);
    unwatch(collider.transform(), entry, nullptr);
    colliders_.erase(id);
    collider.physics_id_ = 0;
    // Comes last because it can deliver exit hooks; by then the collider is out of the Bullet
    // world and no longer registered.
    contacts_.forget(collider, id);
}

void PhysicsScene::register_body(Rigidbody& rigidbody) {
    if (rigidbody.physics_id_ != 0) return;
    const std::uint32_t id = next_id_++;
    BodyEntry& entry = bodies_[id];
    entry.id = id;
    entry.rigidbody = Handle<Rigidbody>(rigidbody);
    entry.compound = std::make_unique<btCompoundShape>();
    // No motion state is given: sync_body and write_back carry poses to and from the body by hand.
    btRigidBody::btRigidBodyConstructionInfo info(clamped_mass(rigidbody.mass), nullptr, entry.compound.get());
    entry.body = std::make_unique<btRigidBody>(info);
    entry.body->setUserIndex(body_tag);
    entry.body->setUserPointer(&entry);
    // Gravity is set per body from use_gravity; re-adding must not reset it.
    entry.body->setFlags(entry.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const Transform& t = rigidbody.transform();
    entry.written_position = t.position();
    entry.written_rotation = t.rotation();
    entry.body->setWorldTransform(to_bt(entry.written_position, entry.written_rotation));
    // Starts with the previous pose equal to the current one, so a kinematic body does not seem to
    // have raced in from the origin.
    entry.body->setInterpolationWorldTransform(entry.body->getWorldTransform());
    // The component holds the velocities while it is unregistered; unregister_body stores them
    // there, so a body that is disabled and enabled again keeps its motion.
    entry.body->setLinearVelocity(to_bt(rigidbody.velocity_));
    entry.body->setAngularVelocity(to_bt(rigidbody.angular_velocity_));
    entry.kinematic = rigidbody.is_kinematic;
    rigidbody.physics_id_ = id;
    watch(rigidbody.transform(), nullptr, &entry);
    apply_settings(entry, 0.0f);
    add_body_to_world(entry);

    // Colliders that joined before their body did now move with it.
    for (Collider* collider : rigidbody.object().get_components_in_children<Collider>()) {
        ColliderEntry* c = entry_of(*collider);
        // The owner test leaves out colliders that belong to another body nested further down.
        if (c && owner_body(*collider) == &entry && c->body != &entry) {
            unplace(*c);
            place(*c);
        }
    }
}

void PhysicsScene::unregister_body(Rigidbody& rigidbody) {
    BodyEntry* entry = body(rigidbody.physics_id_);
    if (!entry) return;
    rigidbody.velocity_ = to_vec3(entry->body->getLinearVelocity());
    rigidbody.angular_velocity_ = to_vec3(entry->body->getAngularVelocity());
    // Gathered first, because the links to the body are cut below and the colliders need placing
    // again once it is gone.
    std::vector<ColliderEntry*> carried;
    for (auto& [id, c] : colliders_)
        if (c.body == entry) carried.push_back(&c);
    for (ColliderEntry* c : carried) {
        if (c->object) {
            unplace(*c);
        } else {
            // unplace would rebuild the whole compound for each child. The body is about to leave
            // with its compound, so cutting the link is enough.
            c->body = nullptr;
            c->child = -1;
        }
    }
    world_->removeRigidBody(entry->body.get());
    // Cleared before the colliders are placed again, so that owner_body no longer finds this body.
    rigidbody.physics_id_ = 0;
    unwatch(rigidbody.transform(), nullptr, entry);
    bodies_.erase(entry->id);
    // They stay where they are, now as fixed colliders or parts of an outer body.
    for (ColliderEntry* c : carried) place(*c);
}

void PhysicsScene::build(ColliderEntry& entry) {
    const Collider& collider = *entry.collider;
    // The description and scale are kept so that sync_collider can tell when the shape has to be
    // built again.
    entry.built_from = collider.shape();
    entry.built_scale = collider.transform().lossy_scale();
    entry.shape = build_shape(entry.built_from, entry.built_scale, collider.object().name());
}

// The center is scaled, then rotated, then added to the position: for an unrotated object at (5,
// 0, 0) with scale 2, a center of (0, 1, 0) ends up at (5, 2, 0). The built shape's own offset
// applies on top, in the collider's frame.
btTransform PhysicsScene::collider_pose(const ColliderEntry& entry) const {
    const Transform& t = entry.collider->transform();
    const Quat rotation = t.rotation();
    const Vec3 position = t.position() + rotation * (entry.built_from.center * entry.built_scale);
    return to_bt(position, rotation) * entry.shape.offset;
}

// Takes the body's pose from its transform, not from Bullet, so both poses come from the same
// source. An unrotated body at (10, 0, 0) with a collider at (10, 1, 0) gives (0, 1, 0).
btTransform PhysicsScene::pose_in_body(const ColliderEntry& entry) const {
    const Transform& body = entry.body->rigidbody->transform();
    return to_bt(body.position(), body.rotation()).inverse() * collider_pose(entry);
}

void PhysicsScene::place(ColliderEntry& entry) {
    const Collider& collider = *entry.collider;
    entry.trigger = collider.is_trigger && !entry.controller;
    // A collider whose shape could not be built stays out of the Bullet world; sync_collider tries
    // again when its description, scale or trigger state changes.
    if (!entry.shape.shape) return;
    BodyEntry* owner = entry.controller ? nullptr : owner_body(collider);
    // Solid primitives become children of the body's compound and are simulated with it. Triggers
    // and other shapes keep an object of their own that follows the transform.
    if (owner && entry.shape.primitive && !entry.trigger) {
        entry.body = owner;
        owner->children.push_back(&entry);
        rebuild(*owner);
        return;
    }
    // Set even though the collider has its own object: the pair filter needs it to keep the
    // collider from pairing with the body it rides on.
    entry.body = owner;
    const bool moving = owner || entry.controller;
    entry.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *entry.object;
    object.setCollisionShape(entry.shape.shape.get());
    object.setUserIndex(collider_tag);
    object.setUserPointer(&entry);
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Bullet still finds the trigger's contacts but does not push anything apart because of them.
    if (entry.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // Fixed colliders sleep, so Bullet leaves their bounds alone until we move them.
    object.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    entry.pose = collider_pose(entry);
    object.setWorldTransform(entry.pose);
    object.setInterpolationWorldTransform(entry.pose);
    // A trigger riding on a body gets 2 + 8 = 10, a plain fixed collider 1.
    const int group = (moving ? group_moving : group_fixed) | (entry.trigger ? group_trigger : 0);
    world_->addCollisionObject(&object, group, btBroadphaseProxy::AllFilter);
}

void PhysicsScene::unplace(ColliderEntry& entry) {
    if (entry.object) {
        world_->removeCollisionObject(entry.object.get());
        entry.object.reset();
    } else if (entry.body) {
        // Rebuilt at once: the compound must not keep a shape that is about to go.
        std::erase(entry.body->children, &entry);
        rebuild(*entry.body);
    }
    entry.body = nullptr;
    entry.child = -1;
}

void PhysicsScene::add_body_to_world(BodyEntry& body) {
    world_->addRigidBody(body.body.get(), body.kinematic ? group_moving : group_dynamic, btBroadphaseProxy::AllFilter);
    // Bodies never fall asleep, so new forces, settings or a vanished support act without waking
    // them first.
    body.body->forceActivationState(DISABLE_DEACTIVATION);
}

// The compound is made anew: Bullet's contact caches hold child indices, so
// the body leaves the world and comes back with the new shape.
void PhysicsScene::rebuild(BodyEntry& body) {
    world_->removeRigidBody(body.body.get());
    auto compound = std::make_unique<btCompoundShape>();
    for (std::size_t i = 0; i < body.children.size(); ++i) {
        ColliderEntry& child = *body.children[i];
        // The index must equal the place in `children`, since collider_at and updateChildTransform
        // rely on it.
        child.child = static_cast<int>(i);
        child.pose = pose_in_body(child);
        compound->addChildShape(child.pose, child.shape.shape.get());
    }
    // The body is pointed at the new compound before the next line destroys the old one.
    body.body->setCollisionShape(compound.get());
    body.compound = std::move(compound);
    // Read again before the body is added, because its broadphase group depends on it.
    body.kinematic = body.rigidbody->is_kinematic;
    apply_settings(body, 0.0f);
    add_body_to_world(body);
}

// --- keeping Bullet in step with the objects ---------------------------------

void PhysicsScene::watch(Transform& transform, ColliderEntry* collider, BodyEntry* body) {
    Watched& watched = watched_[&transform];
    if (collider) watched.colliders.push_back(collider);
    if (body) watched.body = body;
    transform.set_watcher(this);
}

void PhysicsScene::unwatch(Transform& transform, const ColliderEntry* collider, const BodyEntry* body) {
    auto it = watched_.find(&transform);
    if (it == watched_.end()) return;
    Watched& watched = it->second;
    if (collider) std::erase(watched.colliders, collider);
    if (body && watched.body == body) watched.body = nullptr;
    // Several colliders and a body can share one transform, so the watcher stays until the last of
    // them has gone.
    if (!watched.colliders.empty() || watched.body) return;
    if (watched.queued) std::erase(moved_, &transform);
    transform.set_watcher(nullptr);
    watched_.erase(it);
}

void PhysicsScene::transform_moved(Transform& transform) {
    auto it = watched_.find(&transform);
    // The flag keeps a transform in the queue once, however often it moves before the next sync.
    if (it == watched_.end() || it->second.queued) return;
    it->second.queued = true;
    moved_.push_back(&transform);
}

void PhysicsScene::transform_gone(Transform& transform) {
    auto it = watched_.find(&transform);
    if (it == watched_.end()) return;
    if (it->second.queued) std::erase(moved_, &transform);
    watched_.erase(it);
}

void PhysicsScene::ensure_current() {
    if (!poses_current_) sync_changes();
}

void PhysicsScene::sync_collider(ColliderEntry& entry) {
    const Collider* collider = entry.collider.get();
    if (!collider) return;
    ++poses_read_;
    // Must be worked out as in place; otherwise a controller with is_trigger set would differ from
    // its entry and be rebuilt at each sync.
    const bool trigger = collider->is_trigger && !entry.controller;
    if (!collider->shape().same_as(entry.built_from) || collider->transform().lossy_scale() != entry.built_scale ||
        trigger != entry.trigger) {
        // Taken out first, because build replaces a shape that Bullet may still be pointing at.
        unplace(entry);
        build(entry);
        place(entry);
        return;
    }
    if (entry.object) {
        const btTransform pose = collider_pose(entry);
        if (!same_pose(pose, entry.pose)) {
            entry.pose = pose;
            entry.object->setWorldTransform(pose);
            world_->updateSingleAabb(entry.object.get());
        }
    } else if (BodyEntry* body = entry.body; body && entry.child >= 0) {
        // Children move within the body when game code or animation moves their objects.
        const btTransform pose = pose_in_body(entry);
        if (same_pose(pose, entry.pose)) return;
        entry.pose = pose;
        // The false puts off the compound's bounds; finish_bodies recalculates them once after all
        // children have moved.
        body->compound->updateChildTransform(entry.child, pose, false);
        body->reshaped = true;
        if (!body->touched) {
            body->touched = true;
            touched_.push_back(body);
        }
    }
}

void PhysicsScene::sync_body(BodyEntry& body) {
    ++poses_read_;
    const Transform& t = body.rigidbody->transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    // A pose that differs from the last one written came from outside the simulation, so the body
    // is put there. Otherwise Bullet keeps its own pose.
    if (position != body.written_position || rotation != body.written_rotation) {
        body.written_position = position;
        body.written_rotation = rotation;
        body.body->setWorldTransform(to_bt(position, rotation));
        // A kinematic body keeps its previous pose, from which Bullet derives its velocity.
        if (!body.kinematic) body.body->setInterpolationWorldTransform(body.body->getWorldTransform());
    }
    // Also when the pose is the one last written: the simulation has moved the
    // body since its bounds were last made.
    if (!body.touched) {
        body.touched = true;
        touched_.push_back(&body);
    }
}

void PhysicsScene::finish_bodies() {
    for (BodyEntry* body : touched_) {
        // The compound's local bounds must be right before the body's world bounds are made from
        // them.
        if (body->reshaped) body->compound->recalculateLocalAabb();
        world_->updateSingleAabb(body->body.get());
        body->touched = false;
        body->reshaped = false;
    }
    touched_.clear();
}

void PhysicsScene::sync_changes() {
    std::vector<std::uint32_t> joined;
    // Swapped out so that anything queued during the loop lands in a fresh list instead of
    // changing the one being walked.
    joined.swap(joined_);
    for (const std::uint32_t id : joined)
        if (auto it = colliders_.find(id); it != colliders_.end()) sync_collider(it->second);
    std::vector<Transform*> moved;
    moved.swap(moved_);
    for (Transform* transform : moved) {
        auto it = watched_.find(transform);
        if (it == watched_.end()) continue;
        Watched& watched = it->second;
        // Cleared before the work, so a move from here on queues the transform again.
        watched.queued = false;
        for (ColliderEntry* entry : watched.colliders) sync_collider(*entry);
        if (watched.body) sync_body(*watched.body);
    }
    finish_bodies();
    poses_current_ = true;
}

// Reads all colliders and bodies, moved or not, and so also finds changed fields that no transform
// reports. The queues are then emptied, as their content has been covered.
void PhysicsScene::sync() {
    for (auto& [id, entry] : colliders_) sync_collider(entry);
    for (auto& [id, body] : bodies_) sync_body(body);
    for (Transform* transform : moved_)
        if (auto it = watched_.find(transform); it != watched_.end()) it->second.queued = false;
    moved_.clear();
    joined_.clear();
    finish_bodies();
    poses_current_ = true;
}

void PhysicsScene::apply_settings(BodyEntry& body, float step) {
    const Rigidbody& rigidbody = *body.rigidbody;
    btRigidBody& b = *body.body;
    const float mass = body.kinematic ? 0.0f : clamped_mass(rigidbody.mass);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass > 0.0f) {
        // A solid ball has inertia 2/5 m r², which for a radius of 0.5 is 0.1 m.
        if (body.children.empty()) {
            // A body without shapes spins like a ball of half a unit.
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        } else {
            body.compound->calculateLocalInertia(mass, inertia);
        }
    }
    b.setMassProps(mass, inertia);
    // setMassProps marks a body of zero mass as static, so the flags are put right after it; a
    // kinematic body must not stay marked static.
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (body.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    // Has to follow setMassProps, because Bullet turns the acceleration into a force with the mass
    // it holds at that moment.
    b.setGravity(rigidbody.use_gravity && !body.kinematic ? world_->getGravity() * rigidbody.gravity_scale
                                                         : btVector3(0.0f, 0.0f, 0.0f));
    b.setDamping(bullet_damping(rigidbody.drag, step), bullet_damping(rigidbody.angular_drag, step));
    b.setAngularFactor(rigidbody.freeze_rotation ? 0.0f : 1.0f);
    // The zero angular factor stops new spin, but spin the body already has would go on.
    if (rigidbody.freeze_rotation) b.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    // Brings the world-space inertia up to date before apply_pending_motion applies torque
    // impulses with it.
    b.updateInertiaTensor();
}

void PhysicsScene::apply_pending_motion(BodyEntry& body, float step) {
    Rigidbody& rigidbody = *body.rigidbody;
    btRigidBody& b = *body.body;
    if (!body.kinematic) {
        const Rigidbody::Pending& linear = rigidbody.pending_linear_;
        const Rigidbody::Pending& angular = rigidbody.pending_angular_;
        const float mass = clamped_mass(rigidbody.mass);
        // Bullet divides forces by the mass, so an acceleration is multiplied by it first.
        b.applyCentralForce(to_bt(linear.force + linear.acceleration * mass));
        // Takes effect at once: an impulse of 10 on a mass of 2 adds 5 units per second.
        b.setLinearVelocity(b.getLinearVelocity() + to_bt(linear.impulse / mass + linear.velocity_change));
        b.applyTorque(to_bt(angular.force));
        b.applyTorqueImpulse(to_bt(angular.impulse));
        // Angular acceleration goes straight into the velocity, which spares converting it to a
        // torque through the inertia. The angular factor keeps a body with frozen rotation from
        // turning.
        b.setAngularVelocity(b.getAngularVelocity() +
                             to_bt(angular.acceleration * step + angular.velocity_change) * b.getAngularFactor());
    }
    // Emptied for kinematic bodies too, so that forces asked for meanwhile do not burst out when
    // the body becomes dynamic.
    rigidbody.pending_linear_ = {};
    rigidbody.pending_angular_ = {};
}

void PhysicsScene::write_back(BodyEntry& body) {
    if (body.kinematic) return;
    Transform& t = body.rigidbody->transform();
    const btTransform& pose = body.body->getWorldTransform();
    t.set_position_and_rotation(to_vec3(pose.getOrigin()), to_quat(pose.getRotation()));
    // Read back from the transform rather than from Bullet: the transform may round what it is
    // given, and sync_body compares exactly.
    body.written_position = t.position();
    body.written_rotation = t.rotation();
}

void PhysicsScene::step(World& world, float step) {
    for (auto& [id, body] : bodies_) {
        Rigidbody& rigidbody = *body.rigidbody;
        Transform& t = rigidbody.transform();
        // Requested poses go through the transform, so this must come before sync_changes, which
        // carries them into Bullet.
        if (rigidbody.target_position_) t.set_position(*rigidbody.target_position_);
        if (rigidbody.target_rotation_) t.set_rotation(*rigidbody.target_rotation_);
        rigidbody.target_position_.reset();
        rigidbody.target_rotation_.reset();
    }
    sync_changes();
    for (auto& [id, body] : bodies_) {
        if (body.kinematic != body.rigidbody->is_kinematic) {
            // Its broadphase group changes with it.
            world_->removeRigidBody(body.body.get());
            body.kinematic = body.rigidbody->is_kinematic;
            apply_settings(body, step);
            add_body_to_world(body);
        } else {
            apply_settings(body, step);
        }
        apply_pending_motion(body, step);
        // Includes the impulses just applied, but not this step's gravity or collisions.
        body.velocity_before_step = to_vec3(body.body->getLinearVelocity());
    }
    // With zero sub-steps allowed, Bullet makes a single step of exactly this length and carries
    // no time over to the next call.
    world_->stepSimulation(step, 0, step);
    for (auto& [id, body] : bodies_) write_back(body);
    // The bodies have moved, so their bounds are out of date. Marked before the hooks run, so that
    // a controller moved from a hook syncs first.
    poses_current_ = false;
    contacts_.update(world, *this, *dispatcher_);
}

}  // namespace engine::detail
