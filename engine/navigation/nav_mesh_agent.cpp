/*
 * Holds an agent's settings and carries messages between its callers and the navigation system.
 * Destinations and warps wait behind a pending flag until a take call collects them, and the
 * outcome of the walk comes back through set_move_result. Enabling looks up the world's system and
 * joins it; disabling pauses the agent there.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_system.h"

namespace engine {

// Copies settings alone: the destination, pending requests and move results do not carry over.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      speed(other.speed),
      acceleration(other.acceleration),
      angular_speed(other.angular_speed),
      stopping_distance(other.stopping_distance),
      radius(other.radius),
      height(other.height),
      update_rotation(other.update_rotation) {}

// True means there is a mesh, not that the target can be reached. An enabled agent stores the
// target even when this returns false, and a later call replaces one not yet taken.
bool NavMeshAgent::set_destination(Vec3 target) {
    if (!is_active_and_enabled()) return false;
    destination_ = target;
    destination_pending_ = true;
    return navigation_ && navigation_->has_nav_mesh();
}

void NavMeshAgent::warp(Vec3 position) {
    warp_position_ = position;
    warp_pending_ = true;
}

void NavMeshAgent::set_move_result(Vec3 velocity, float remaining_distance, bool has_path, bool on_mesh,
                                   bool path_pending) {
    velocity_ = velocity;
    remaining_distance_ = remaining_distance;
    has_path_ = has_path;
    on_mesh_ = on_mesh;
    path_pending_ = path_pending;
}

// Clearing the flag hands each request out once; target is left untouched when none is pending.
bool NavMeshAgent::take_destination_request(Vec3& target) {
    if (!destination_pending_) return false;
    destination_pending_ = false;
    target = destination_;
    return true;
}

bool NavMeshAgent::take_warp_request(Vec3& position) {
    if (!warp_pending_) return false;
    warp_pending_ = false;
    position = warp_position_;
    return true;
}

void NavMeshAgent::on_enable() {
    navigation_ = NavigationSystem::of(world());
    if (!navigation_) {
        // Enabling again without a system does not repeat the warning.
        if (!warned_without_system_)
            log::warning("NavMeshAgent on '" + object().name() + "' has no navigation system to walk it; it stands");
        warned_without_system_ = true;
        return;
    }
    navigation_->add(*this);
}

void NavMeshAgent::on_disable() {
    if (navigation_) navigation_->pause(*this);
}

}  // namespace engine
