#pragma once
// The physics of a world, on Bullet: colliders, rigid bodies and character
// controllers register here while they are enabled; each physics step pushes
// the poses game code gave their objects, simulates exactly one step with
// gravity (0, -9.81, 0), writes the bodies' poses back and delivers the
// trigger and collision hooks. Add one per world:
//
//   world.add_system(std::make_unique<PhysicsSystem>());
//
// Queries see colliders where their objects were when the current engine
// phase began (the frame, each physics step, the frame updates after the
// physics steps, the time between frames); after moving colliders within one
// phase, sync_transforms() makes a later query of the same phase see the move.
// A ray that starts inside a collider does not hit that collider, and
// raycast_all returns its hits in no particular order.
//
// Only what moved is read again: a collider's shape fields (size, radius,
// centre, trigger flag) are read when it joins, once more at the first step
// or query after that (so fields set right after adding it count), and
// whenever its object or a parent moves. A collider that stays put and has
// its fields changed later shows them after sync_transforms(), or when it is
// disabled and enabled again.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

namespace detail {
class PhysicsScene;
}

class PhysicsSystem : public System {
public:
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;
    ~PhysicsSystem() override;

    // The world's physics system, or nullptr.
    static PhysicsSystem* of(World& world);

    Vec3 gravity() const;
    void set_gravity(Vec3 value);

    // The nearest collider along the ray within max_distance. A zero direction hits nothing.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance = infinity,
                                      int layer_mask = default_raycast_layers, bool hit_triggers = true);
    // Every collider the ray crosses, each once at its nearest point, in no particular order.
    std::vector<RaycastHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance = infinity,
                                        int layer_mask = default_raycast_layers, bool hit_triggers = true);
    // The first collider a sphere of `radius` meets when moved along the ray.
    std::optional<RaycastHit> sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance = infinity,
                                          int layer_mask = default_raycast_layers, bool hit_triggers = true);
    // Every collider that overlaps the sphere.
    std::vector<Handle<Collider>> overlap_sphere(Vec3 center, float radius, int layer_mask = all_layers,
                                                 bool hit_triggers = true);

    // Reads every collider's and body's pose from its object now.
    void sync_transforms();
    // How many collider and body poses have been read from their objects so
    // far. Each physics step and each phase's first query read only what
    // moved (or whose parents did) since the last read, and new colliders.
    std::uint64_t poses_read() const;

    // Engine side.
    void input(World& world) override;
    void physics_step(World& world, float step) override;
    void animate(World& world, float delta) override;
    void render(World& world) override;
    void scene_loaded(World& world, Scene& scene) override;
    detail::PhysicsScene& scene() { return *scene_; }

private:
    std::unique_ptr<detail::PhysicsScene> scene_;
};

}  // namespace engine
