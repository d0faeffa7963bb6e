#include "engine/navigation/navigation_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/navigation/detail/crowd.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"

namespace engine {

namespace {

constexpr float unlimited = std::numeric_limits<float>::infinity();
// The crowd's first size; it doubles when more agents walk.
constexpr int first_capacity = 32;
// A destination this close to the one being walked to is the same one (the
// game asks for its destination every frame).
constexpr float same_destination = 0.01f;
// Arrived when this close, even with no stopping distance.
constexpr float arrival_distance = 0.05f;
// An object moved further than this since the system put it there was moved
// by the game: the agent goes where it was put.
constexpr float moved_by_game = 1e-3f;
// Slower than this, an agent keeps its facing.
constexpr float turning_speed = 0.1f;

// Turns an upright body about y toward the ground direction of `velocity`, by
// at most `max_degrees`; one already facing that way is left alone.
void turn(Transform& t, Vec3 velocity, float max_degrees) {
    if (velocity.x * velocity.x + velocity.z * velocity.z < turning_speed * turning_speed) return;
    const Vec3 facing = t.forward();
    const float yaw = std::atan2(facing.x, facing.z) * math::rad_to_deg;
    const float wanted = std::atan2(velocity.x, velocity.z) * math::rad_to_deg;
    if (std::fabs(math::delta_angle(yaw, wanted)) < 1e-3f) return;
    t.set_rotation(math::angle_axis(math::move_towards_angle(yaw, wanted, max_degrees), math::up));
}

std::string describe(Vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

bool finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

struct NavigationSystem::State {
    struct Agent {
        Handle<NavMeshAgent> agent;
        bool enabled = true;
        // Its crowd slot, -1 while it is not in the crowd.
        int slot = -1;
        // Where the system last put the object; `placed` once it tried.
        Vec3 written{0.0f};
        bool placed = false;
        // What the crowd was last told of the agent.
        detail::CrowdAgentSettings settings;
        // The destination as asked, and the point of the mesh walked to.
        bool has_target = false;
        bool reachable = false;
        Vec3 asked{0.0f};
        Vec3 target{0.0f};
        bool arrived = false;
        // Top speed that still lets it stop in time, from the last move.
        float braking_speed = unlimited;
        bool warned_off_mesh = false;
        bool warned_target = false;
        bool warned_warp = false;
    };

    std::vector<Handle<NavMeshSurface>> surfaces;
    std::vector<Agent> agents;
    std::unique_ptr<detail::Crowd> crowd;
    int capacity = first_capacity;
    bool warned_no_mesh = false;
    bool warned_no_crowd = false;

    Agent* find(const NavMeshAgent& agent) {
        for (Agent& a : agents)
            if (a.agent.get() == &agent) return &a;
        return nullptr;
    }

    void leave_crowd(Agent& a) {
        if (a.slot >= 0 && crowd) crowd->remove(a.slot);
        a.slot = -1;
    }

    // A new crowd (over another mesh, or a larger one): every agent joins it
    // again where it stands, and goes on to its destination.
    void rebuild(std::shared_ptr<const NavMesh> mesh) {
        crowd.reset();
        for (Agent& a : agents) {
            a.slot = -1;
            a.placed = false;
        }
        if (!mesh) return;
        crowd = detail::Crowd::make(std::move(mesh), capacity);
        warned_no_mesh = false;
        if (!crowd && !warned_no_crowd) {
            log::error("NavigationSystem: Detour could not make a crowd of " + std::to_string(capacity) +
                       " agents; agents stand");
            warned_no_crowd = true;
        }
    }

    static detail::CrowdAgentSettings settings_of(const NavMeshAgent& a, float braking_speed) {
        return {a.radius, a.height, std::min(a.speed, braking_speed), a.acceleration};
    }

    void request(Agent& a) {
        a.arrived = false;
        a.braking_speed = unlimited;
        if (a.slot < 0) return;  // asked again once it has joined the crowd
        const auto to = crowd->move_to(a.slot, a.asked);
        a.reachable = to.has_value();
        if (to) {
            a.target = *to;
            a.warned_target = false;
        } else if (!a.warned_target) {
            log::warning("NavMeshAgent on '" + a.agent->object().name() + "': no navigation mesh near its destination " +
                         describe(a.asked) + "; it stands");
            a.warned_target = true;
        }
    }

    // Joins the crowd at the point of the mesh nearest `position`, or stands
    // there off the mesh.
    void place(Agent& a, Vec3 position) {
        NavMeshAgent& agent = *a.agent;
        leave_crowd(a);
        a.placed = true;
        const auto on_mesh = crowd->nearest(position, placement_extents);
        if (on_mesh) {
            a.settings = settings_of(agent, unlimited);
            a.slot = crowd->add(*on_mesh, a.settings);
        }
        const Vec3 at = a.slot >= 0 ? *on_mesh : position;
        agent.transform().set_position(at);
        a.written = at;
        if (a.slot < 0) {
            agent.set_move_result(Vec3(0.0f), 0.0f, false, false);
            if (!a.warned_off_mesh)
                log::warning("NavMeshAgent on '" + agent.object().name() + "' at " + describe(position) +
                             " is not near the navigation mesh; it stands");
            a.warned_off_mesh = true;
            return;
        }
        a.warned_off_mesh = false;
        if (a.has_target) request(a);
    }

    // What the agent's component asked for since the last frame.
    void prepare(Agent& a) {
        NavMeshAgent& agent = *a.agent;
        Vec3 to;
        const bool warp = agent.take_warp_request(to);
        if (warp && !finite(to)) {
            if (!a.warned_warp)
                log::warning("NavMeshAgent on '" + agent.object().name() + "' was warped to " + describe(to) +
                             "; it stays where it is");
            a.warned_warp = true;
        }
        if (warp && finite(to)) {
            place(a, to);
        } else {
            const Vec3 here = agent.transform().position();
            const bool moved = glm::distance(here, a.written) > moved_by_game;
            if (!a.placed || moved) place(a, here);
        }
        if (a.slot < 0) return;
        const detail::CrowdAgentSettings wanted = settings_of(agent, a.braking_speed);
        if (!(wanted == a.settings)) {
            a.settings = wanted;
            crowd->configure(a.slot, a.settings);
        }
        if (agent.take_destination_request(to) && !(a.has_target && glm::distance(to, a.asked) <= same_destination)) {
            a.asked = to;
            a.has_target = true;
            request(a);
        }
    }

    // After the crowd moved: the object follows its agent, and the component
    // learns how the walk goes.
    void finish(Agent& a, float delta) {
        NavMeshAgent& agent = *a.agent;
        Transform& t = agent.transform();
        const detail::CrowdAgentState s = crowd->state(a.slot);
        t.set_position(s.position);
        a.written = s.position;
        if (agent.update_rotation && delta > 0.0f) turn(t, s.velocity, agent.angular_speed * delta);

        float remaining = 0.0f;
        bool has_path = false;
        a.braking_speed = unlimited;
        if (a.has_target && a.reachable) {
            if (a.arrived) {
                has_path = true;
                remaining = glm::distance(s.position, a.target);
                // Pushed off the spot by the others: walk back.
                if (remaining > agent.stopping_distance + std::max(agent.radius, 0.1f)) request(a);
            } else if (s.following) {
                has_path = true;
                remaining = s.remaining;
                if (!s.path_pending && s.end_in_view) {
                    const float to_stop = std::max(remaining - agent.stopping_distance, 0.0f);
                    if (s.complete && remaining <= std::max(agent.stopping_distance, arrival_distance)) {
                        crowd->stop(a.slot);
                        a.arrived = true;
                    } else {
                        a.braking_speed = std::sqrt(2.0f * std::max(agent.acceleration, 0.0f) * to_stop);
                    }
                }
            }
        }
        agent.set_move_result(s.velocity, remaining, has_path, true, has_path && s.path_pending);
    }

    // Without a crowd nobody walks; `no_surface` says why, once.
    void stand_still(bool no_surface) {
        int standing = 0;
        const Agent* first = nullptr;
        for (Agent& a : agents) {
            if (!a.enabled) continue;
            a.agent->set_move_result(Vec3(0.0f), 0.0f, false, false);
            if (!first) first = &a;
            ++standing;
        }
        if (standing == 0 || warned_no_mesh || !no_surface) return;
        log::warning("NavigationSystem: no navigation mesh surface is enabled; " + std::to_string(standing) +
                     (standing == 1 ? " agent stands" : " agents stand") + " (the first on '" +
                     first->agent->object().name() + "')");
        warned_no_mesh = true;
    }
};

NavigationSystem::NavigationSystem() : state_(std::make_unique<State>()) {}

NavigationSystem::~NavigationSystem() = default;

NavigationSystem* NavigationSystem::of(World& world) { return world.system<NavigationSystem>(); }

std::shared_ptr<const NavMesh> NavigationSystem::nav_mesh() const {
    for (auto it = state_->surfaces.rbegin(); it != state_->surfaces.rend(); ++it)
        if (const NavMeshSurface* s = it->get(); s && s->nav_mesh) return s->nav_mesh;
    return nullptr;
}

bool NavigationSystem::has_nav_mesh() const {
    return std::any_of(state_->surfaces.begin(), state_->surfaces.end(),
                       [](const Handle<NavMeshSurface>& h) { return h && h->nav_mesh; });
}

void NavigationSystem::add(NavMeshAgent& agent) {
    State::Agent* a = state_->find(agent);
    if (!a) {
        state_->agents.push_back({});
        a = &state_->agents.back();
        a->agent = Handle<NavMeshAgent>(agent);
    }
    a->enabled = true;
    a->placed = false;
}

void NavigationSystem::pause(NavMeshAgent& agent) {
    State::Agent* a = state_->find(agent);
    if (!a) return;
    a->enabled = false;
    state_->leave_crowd(*a);
    agent.set_move_result(Vec3(0.0f), agent.remaining_distance(), agent.has_path(), agent.is_on_nav_mesh(),
                          agent.path_pending());
}

void NavigationSystem::add(NavMeshSurface& surface) { state_->surfaces.emplace_back(surface); }

void NavigationSystem::remove(const NavMeshSurface& surface) {
    std::erase_if(state_->surfaces, [&](const Handle<NavMeshSurface>& h) { return h.get() == &surface; });
}

void NavigationSystem::update(World& /*world*/, float delta) {
    State& s = *state_;
    std::erase_if(s.agents, [](const State::Agent& a) { return !a.agent; });
    std::erase_if(s.surfaces, [](const Handle<NavMeshSurface>& h) { return !h; });

    const auto mesh = nav_mesh();
    const auto walking = std::count_if(s.agents.begin(), s.agents.end(), [](const State::Agent& a) { return a.enabled; });
    if (walking > s.capacity) {
        while (s.capacity < walking) s.capacity *= 2;
        s.rebuild(mesh);
    } else if ((s.crowd ? s.crowd->mesh() : nullptr) != mesh) {
        s.rebuild(mesh);
    }
    if (!s.crowd) {
        s.stand_still(mesh == nullptr);
        return;
    }

    for (State::Agent& a : s.agents)
        if (a.enabled) s.prepare(a);
    if (delta > 0.0f) {
        const int steps = std::max(1, static_cast<int>(std::ceil(delta / max_step)));
        for (int i = 0; i < steps; ++i) s.crowd->update(delta / static_cast<float>(steps));
    }
    for (State::Agent& a : s.agents)
        if (a.enabled && a.slot >= 0) s.finish(a, delta);
}

}  // namespace engine
