#include "engine/navigation/nav_mesh_agent.h"

namespace engine {

bool NavMeshAgent::set_destination(Vec3 target) {
    if (!is_active_and_enabled()) return false;
    destination_ = target;
    destination_pending_ = true;
    return true;
}

void NavMeshAgent::warp(Vec3 position) {
    warp_position_ = position;
    warp_pending_ = true;
}

void NavMeshAgent::set_move_result(Vec3 velocity, float remaining_distance, bool has_path, bool on_mesh) {
    velocity_ = velocity;
    remaining_distance_ = remaining_distance;
    has_path_ = has_path;
    on_mesh_ = on_mesh;
}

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

}  // namespace engine
