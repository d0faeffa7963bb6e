#pragma once
// Walks the navigation agents of a world as one crowd over the mesh of the
// active NavMeshSurface (the one enabled last). Once a frame, right after the
// frame updates, due routines and delayed calls and before animation, every
// enabled agent takes the destination and warp its components asked for,
// its speed, acceleration, size and stopping distance, and moves by the
// frame's scaled step: slow motion slows it, a time scale of 0 stops it. Its
// object is put where it walked to, on the mesh's ground (the mesh's height
// detail), and turned toward its velocity at its angular speed.
//
// A disabled agent leaves the crowd and stands; enabled again, it joins where
// its object stands and carries on to its destination. Without a surface the
// agents stand and one warning says so. Agents and surfaces sign in when
// enabled, so nothing is searched per frame; add the system before scenes
// are loaded:
//
//   world.add_system(std::make_unique<NavigationSystem>());
//
// The same agents asked the same things in the same order walk the same way:
// the crowd runs on the frame's step only, on the calling thread.

#include <memory>

#include "engine/core/system.h"
#include "engine/math/math.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;

class NavigationSystem : public System {
public:
    // An agent put off the mesh goes to the nearest point of the mesh within
    // this box round it (half sizes, metres).
    static constexpr Vec3 placement_extents{3.0f, 5.0f, 3.0f};
    // The crowd's longest step, seconds: a longer frame is walked in equal
    // parts, so that a slow frame does not cut corners.
    static constexpr float max_step = 0.05f;

    NavigationSystem();
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;
    ~NavigationSystem() override;

    // The world's navigation system, or nullptr.
    static NavigationSystem* of(World& world);

    // The mesh agents walk on: that of the last enabled surface with one, or null.
    std::shared_ptr<const NavMesh> nav_mesh() const;
    bool has_nav_mesh() const;

    void update(World& world, float delta) override;

private:
    friend class NavMeshAgent;
    friend class NavMeshSurface;
    struct State;

    void add(NavMeshAgent& agent);
    void pause(NavMeshAgent& agent);
    void add(NavMeshSurface& surface);
    void remove(const NavMeshSurface& surface);

    std::unique_ptr<State> state_;
};

}  // namespace engine
