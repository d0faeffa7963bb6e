#include "engine/navigation/detail/crowd.h"

#include <DetourStatus.h>

#include <algorithm>

#include "engine/navigation/detail/detour_mesh.h"

namespace engine::detail {

namespace {

// Agents up to this radius are sorted into the crowd's neighbour grid
// efficiently; larger ones still work, only their neighbour search is wider.
constexpr float typical_max_radius = 2.0f;

// Targets are searched for in these boxes in turn (half sizes): a point on
// the ground, one a little off it, one far off it (the player on his hill).
constexpr Vec3 target_search[] = {{2.0f, 4.0f, 2.0f}, {16.0f, 32.0f, 16.0f}, {128.0f, 128.0f, 128.0f}};

// Every agent steers round the others, keeps its distance and turns early
// into corners; looking for a shortcut past the next corner (a ray along the
// mesh) is left to a quarter of them in each update, in turn.
constexpr unsigned char steering =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;
constexpr int shortcut_turns = 4;

dtCrowdAgentParams params_of(const CrowdAgentSettings& s) {
    dtCrowdAgentParams p{};
    p.radius = std::max(s.radius, 0.0f);
    p.height = std::max(s.height, 0.01f);
    p.maxAcceleration = std::max(s.acceleration, 0.0f);
    p.maxSpeed = std::max(s.speed, 0.0f);
    // Neighbours and walls within a dozen radii are steered round; corners
    // within thirty radii are cut when the way is clear.
    p.collisionQueryRange = std::max(p.radius * 12.0f, 1.0f);
    p.pathOptimizationRange = std::max(p.radius * 30.0f, 4.0f);
    p.separationWeight = 2.0f;
    p.updateFlags = steering;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

Vec3 vec(const float* v) { return {v[0], v[1], v[2]}; }

}  // namespace

std::unique_ptr<Crowd> Crowd::make(std::shared_ptr<const NavMesh> mesh, int capacity) {
    std::unique_ptr<Crowd> crowd(new Crowd(std::move(mesh), capacity));
    if (!crowd->crowd_ ||
        !crowd->crowd_->init(capacity, typical_max_radius, &crowd->mesh_->detour().mesh_for_crowd()))
        return nullptr;
    // Avoidance samples a few velocities round the wanted one, refined once:
    // enough for animals in open country, and cheap.
    dtObstacleAvoidanceParams avoidance = *crowd->crowd_->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 2;
    crowd->crowd_->setObstacleAvoidanceParams(0, &avoidance);
    return crowd;
}

Crowd::Crowd(std::shared_ptr<const NavMesh> mesh, int capacity)
    : mesh_(std::move(mesh)), capacity_(capacity), crowd_(dtAllocCrowd()) {}

Crowd::~Crowd() { dtFreeCrowd(crowd_); }

std::optional<Vec3> Crowd::nearest(Vec3 position, Vec3 extents) const {
    const auto found = nearest_in_box(*crowd_->getNavMeshQuery(), *crowd_->getFilter(0), position, extents);
    if (!found) return std::nullopt;
    return found->point;
}

int Crowd::add(Vec3 position, const CrowdAgentSettings& settings) {
    const dtCrowdAgentParams p = params_of(settings);
    return crowd_->addAgent(&position.x, &p);
}

void Crowd::remove(int slot) { crowd_->removeAgent(slot); }

void Crowd::configure(int slot, const CrowdAgentSettings& settings) {
    const dtCrowdAgentParams p = params_of(settings);
    crowd_->updateAgentParameters(slot, &p);
}

std::optional<Vec3> Crowd::move_to(int slot, Vec3 target) {
    for (const Vec3& extents : target_search) {
        const auto found = nearest_in_box(*crowd_->getNavMeshQuery(), *crowd_->getFilter(0), target, extents);
        if (!found) continue;
        if (!crowd_->requestMoveTarget(slot, found->polygon, &found->point.x)) break;
        return found->point;
    }
    crowd_->resetMoveTarget(slot);
    return std::nullopt;
}

void Crowd::stop(int slot) {
    const float still[3] = {0.0f, 0.0f, 0.0f};
    crowd_->requestMoveVelocity(slot, still);
}

void Crowd::update(float delta) {
    for (int i = 0; i < capacity_; ++i) {
        dtCrowdAgent& a = *crowd_->getEditableAgent(i);
        if (!a.active) continue;
        a.params.updateFlags = (i + updates_) % shortcut_turns == 0 ? steering | DT_CROWD_OPTIMIZE_VIS : steering;
    }
    updates_ = (updates_ + 1) % shortcut_turns;
    crowd_->update(delta, nullptr);
}

CrowdAgentState Crowd::state(int slot) const {
    const dtCrowdAgent& a = *crowd_->getAgent(slot);
    CrowdAgentState s;
    s.position = vec(a.npos);
    s.velocity = vec(a.vel);
    const unsigned char t = a.targetState;
    s.following = t == DT_CROWDAGENT_TARGET_VALID || t == DT_CROWDAGENT_TARGET_REQUESTING ||
                  t == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE || t == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    s.path_pending = s.following && t != DT_CROWDAGENT_TARGET_VALID;
    if (!s.following) return s;
    s.complete = a.corridor.getLastPoly() == a.targetRef;
    // The corners the crowd steers by, then straight on to the end of the
    // corridor when they stop short of it (the rest of the way is longer).
    Vec3 from = s.position;
    for (int i = 0; i < a.ncorners; ++i) {
        const Vec3 corner = vec(&a.cornerVerts[i * 3]);
        s.remaining += glm::distance(from, corner);
        from = corner;
    }
    s.end_in_view = a.ncorners == 0 ? t == DT_CROWDAGENT_TARGET_VALID
                                    : (a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    const Vec3 corridor_end = vec(a.corridor.getTarget());
    if (!s.end_in_view || a.ncorners == 0) s.remaining += glm::distance(from, corridor_end);
    // While the rest of the path is planned, the way on is at least straight on.
    if (s.path_pending) s.remaining += glm::distance(corridor_end, vec(a.targetPos));
    return s;
}

}  // namespace engine::detail
