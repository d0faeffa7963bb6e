#pragma once
// A body that walks the navigation mesh: it is given a destination and a
// speed, and the navigation system moves it there over the walkable ground,
// steering round the other agents, turning toward where it goes and keeping
// its feet on the mesh. It moves with scaled game time, so slow motion slows
// it and a time scale of 0 stops it. A disabled agent stands where it is and
// ignores a new destination; enabling it again carries on from there, toward
// the destination it had.
//
// It brakes in time to stop within its stopping distance of the destination
// (a destination off the mesh counts as the nearest point of the mesh). An
// agent put off the mesh, by its scene or a warp, goes to the nearest point
// of the mesh a few metres round; with none there it stands, once warned.
// Its object's transform is the agent's: moving the object moves the agent
// there, as a warp does.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent : public Component {
    ENGINE_COMPONENT(NavMeshAgent)
public:
    NavMeshAgent() = default;
    // A copy takes the settings, never a walk in progress.
    NavMeshAgent(const NavMeshAgent& other);

    // Top ground speed, units per second.
    float speed = 3.5f;
    // How fast it gets up to speed and slows down, units per second squared.
    float acceleration = 8.0f;
    // How fast it turns toward where it walks, degrees per second.
    float angular_speed = 120.0f;
    // It stops this far short of its destination.
    float stopping_distance = 0.0f;
    // Its footprint among the other agents, and its height.
    float radius = 0.5f;
    float height = 2.0f;
    // The system turns the object toward where it walks; off, the rotation
    // is left to the game.
    bool update_rotation = true;

    // Asks for a path to `target`. Ignored (returns false) while the agent is
    // disabled or not active. Without a navigation mesh it returns false too,
    // but keeps the destination for when a mesh is there.
    bool set_destination(Vec3 target);
    Vec3 destination() const { return destination_; }
    // A path to the destination was found and is being followed (or was
    // followed to the end and the agent stands there).
    bool has_path() const { return has_path_; }
    // The path is still being planned; the agent already walks the start of it.
    bool path_pending() const { return path_pending_; }
    // Distance left along the path; 0 without a path.
    float remaining_distance() const { return remaining_distance_; }
    // The ground velocity of the last move, units per second.
    Vec3 velocity() const { return velocity_; }
    // The agent stands on a navigation mesh.
    bool is_on_nav_mesh() const { return on_mesh_; }
    // Puts the agent at `position` (snapped to the mesh) without walking there.
    void warp(Vec3 position);

    // Written by the navigation system after each move.
    void set_move_result(Vec3 velocity, float remaining_distance, bool has_path, bool on_mesh,
                         bool path_pending = false);
    // Read and cleared by the navigation system.
    bool take_destination_request(Vec3& target);
    bool take_warp_request(Vec3& position);

private:
    void on_enable() override;
    void on_disable() override;

    Vec3 destination_{0.0f};
    bool destination_pending_ = false;
    Vec3 warp_position_{0.0f};
    bool warp_pending_ = false;
    bool has_path_ = false;
    bool path_pending_ = false;
    float remaining_distance_ = 0.0f;
    Vec3 velocity_{0.0f};
    bool on_mesh_ = false;
    // The world's system, found when enabled (systems live as long as their world).
    NavigationSystem* navigation_ = nullptr;
    bool warned_without_system_ = false;
};

}  // namespace engine
