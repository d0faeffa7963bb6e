#pragma once
// Detour's crowd over one navigation mesh, in the engine's terms: agents in
// numbered slots, each with its size, speed and acceleration, moved toward a
// target point (planning its path a little each update), steering round the
// others and the mesh's walls, and read back as position, velocity and how
// far it still has to go.

#include <DetourCrowd.h>

#include <memory>
#include <optional>

#include "engine/math/math.h"
#include "engine/navigation/nav_mesh.h"

namespace engine::detail {

struct CrowdAgentSettings {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;
    float acceleration = 8.0f;
    bool operator==(const CrowdAgentSettings&) const = default;
};

struct CrowdAgentState {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    // A target is being walked to (or its path is still being planned).
    bool following = false;
    bool path_pending = false;
    // The path found reaches the target (else it ends as near as it can).
    bool complete = false;
    // Distance along the path to the target (or to the point nearest it
    // that can be reached; while the path is planned, on to the target in a
    // straight line), and whether the corners seen so far reach its end.
    float remaining = 0.0f;
    bool end_in_view = false;
};

class Crowd {
public:
    // Null when Detour is out of memory.
    static std::unique_ptr<Crowd> make(std::shared_ptr<const NavMesh> mesh, int capacity);
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;
    ~Crowd();

    const std::shared_ptr<const NavMesh>& mesh() const { return mesh_; }
    int capacity() const { return capacity_; }

    // The point of the mesh nearest to `position` within the box of half sizes `extents`.
    std::optional<Vec3> nearest(Vec3 position, Vec3 extents) const;
    // A new agent standing at `position`, which must be on the mesh; -1 when the crowd is full.
    int add(Vec3 position, const CrowdAgentSettings& settings);
    void remove(int slot);
    void configure(int slot, const CrowdAgentSettings& settings);
    // Walks the agent to `target`, moved onto the mesh first: the nearest
    // point in a box that grows until it holds some mesh. The point it
    // walks to, or nothing (and it stands) when no mesh is anywhere near.
    std::optional<Vec3> move_to(int slot, Vec3 target);
    // Gives up the target and brakes to a stand.
    void stop(int slot);
    void update(float delta);
    CrowdAgentState state(int slot) const;

private:
    Crowd(std::shared_ptr<const NavMesh> mesh, int capacity);

    std::shared_ptr<const NavMesh> mesh_;
    int capacity_;
    dtCrowd* crowd_;
    int updates_ = 0;
};

}  // namespace engine::detail
