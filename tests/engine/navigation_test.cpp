// The navigation mesh and its agents on a small hand-made floor: a 60 m
// square with a wall across its middle (and a tilted height field for what
// the bake leaves out of a terrain). Agents walk to their destination and
// stop within their stopping distance, go round the wall, keep to their
// speed, stand still with time and slow down with it, stand while disabled
// and carry on when enabled, keep off each other, go onto the mesh when put
// beside it, and stand, warned once, with no mesh near.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_system.h"
#include "engine/runner/headless_runner.h"

namespace {

using engine::NavMesh;
using engine::NavMeshAgent;
using engine::Vec3;

constexpr float frame_step = 1.0f / 60.0f;
// The wall: x in [-15, 15], z in [-0.5, 0.5], 3 m high.
constexpr float wall_half_length = 15.0f;
constexpr float wall_half_thickness = 0.5f;

void add_box(engine::NavMeshSource& s, Vec3 lo, Vec3 hi) {
    const auto base = static_cast<std::uint32_t>(s.vertices.size());
    for (int i = 0; i < 8; ++i)
        s.vertices.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    // Two triangles for each face but the bottom.
    const std::uint32_t faces[5][4] = {{2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces)
        for (const std::uint32_t i : {f[0], f[1], f[2], f[0], f[2], f[3]}) s.indices.push_back(base + i);
}

engine::NavMeshSource floor_with_wall() {
    engine::NavMeshSource s;
    s.vertices = {{-30.0f, 0.0f, -30.0f}, {30.0f, 0.0f, -30.0f}, {30.0f, 0.0f, 30.0f}, {-30.0f, 0.0f, 30.0f}};
    s.indices = {0, 1, 2, 0, 2, 3};
    add_box(s, {-wall_half_length, 0.0f, -wall_half_thickness}, {wall_half_length, 3.0f, wall_half_thickness});
    return s;
}

// Baked once for every test; the mesh never changes.
std::shared_ptr<const NavMesh> floor_mesh() {
    static const std::shared_ptr<const NavMesh> mesh = engine::bake_nav_mesh(floor_with_wall());
    return mesh;
}

float ground_distance(Vec3 a, Vec3 b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

bool inside_wall(Vec3 p, float margin) {
    return std::fabs(p.x) < wall_half_length + margin && std::fabs(p.z) < wall_half_thickness + margin;
}

// A world with the navigation system and a scene holding the floor's surface.
struct NavWorld {
    engine::World world;
    engine::HeadlessRunner runner{world, frame_step};

    explicit NavWorld(std::shared_ptr<const NavMesh> mesh = floor_mesh()) {
        world.add_system(std::make_unique<engine::NavigationSystem>());
        world.load_scene_now("navigation", [&](engine::Scene& s) {
            if (mesh) s.create_object("Ground").add_component<engine::NavMeshSurface>().nav_mesh = mesh;
        });
    }

    NavMeshAgent& spawn(const std::string& name, Vec3 at) {
        engine::Object& o = world.scene().create_object(name);
        o.transform().set_position(at);
        return o.add_component<NavMeshAgent>();
    }

    // Frames until the agent stands (arrived, or given up), at most `seconds` long.
    bool walk_until_still(const NavMeshAgent& agent, float seconds) {
        int still = 0;
        return runner.run_until([&] { return (still = glm::length(agent.velocity()) < 1e-3f ? still + 1 : 0) > 5; },
                                static_cast<int>(seconds / frame_step));
    }
};

TEST(NavMeshBake, FloorIsWalkableButNotThroughTheWallAndNothingWalkableBakesNothing) {
    const auto mesh = floor_mesh();
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->polygon_count(), 0);
    EXPECT_GE(mesh->triangle_count(), mesh->polygon_count());

    // On the floor, and a point above it, find the floor; the middle of the
    // wall and points past the floor's edge (kept an agent's radius in) do not.
    const Vec3 box{0.5f, 2.0f, 0.5f};
    const auto on_floor = mesh->nearest_point({10.0f, 1.0f, 10.0f}, box);
    ASSERT_TRUE(on_floor);
    EXPECT_NEAR(on_floor->y, 0.0f, 0.25f);
    EXPECT_FALSE(mesh->nearest_point({0.0f, 0.0f, 0.0f}, box));
    EXPECT_FALSE(mesh->nearest_point({29.8f, 0.0f, 0.0f}, box));
    EXPECT_FALSE(mesh->nearest_point({60.0f, 0.0f, 0.0f}, {5.0f, 5.0f, 5.0f}));

    // From one side of the wall to the other goes round one of its ends.
    const auto path = mesh->find_path({0.0f, 0.0f, -8.0f}, {0.0f, 0.0f, 8.0f});
    ASSERT_GE(path.size(), 3u);
    EXPECT_LT(ground_distance(path.front(), {0.0f, 0.0f, -8.0f}), 0.1f);
    EXPECT_LT(ground_distance(path.back(), {0.0f, 0.0f, 8.0f}), 0.1f);
    float length = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) {
        length += glm::distance(path[i - 1], path[i]);
        const Vec3 mid = 0.5f * (path[i - 1] + path[i]);
        EXPECT_FALSE(inside_wall(mid, 0.5f)) << i;
    }
    EXPECT_GT(length, 2.0f * wall_half_length);
    EXPECT_TRUE(mesh->find_path({100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 8.0f}).empty());

    engine::LogCapture log;
    engine::NavMeshSource cliff;  // rising 10 m over 2: nothing to stand on
    cliff.vertices = {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 2.0f}, {0.0f, 10.0f, 2.0f}};
    cliff.indices = {0, 1, 2, 0, 2, 3};
    EXPECT_FALSE(engine::bake_nav_mesh(cliff));
    EXPECT_FALSE(engine::bake_nav_mesh(engine::NavMeshSource{}));
    EXPECT_EQ(log.count(engine::LogLevel::warning, "Navigation mesh bake"), 2u);
    EXPECT_EQ(log.lines().size(), 2u);
}

// A tilted height field, 60 m square at 2 m samples, rising 1 m in 8 along z,
// with a strip of masked samples (a river) across it at z = 30, a boulder
// in it and a bounding rectangle that leaves out its last 10 m in x.
struct Hillside {
    engine::NavMeshSource source;
    Hillside() {
        engine::NavHeightField& f = source.height_field;
        f.columns = 31;
        f.rows = 31;
        f.cell_size = 2.0f;
        f.origin = {-30.0f, 5.0f, 0.0f};
        for (int r = 0; r < f.rows; ++r)
            for (int c = 0; c < f.columns; ++c) {
                f.heights.push_back(static_cast<float>(r) * f.cell_size / 8.0f);
                f.not_walkable.push_back(r == 15 ? 1 : 0);
            }
        source.obstacles.push_back({-10.0f, 10.0f, 1.5f});
        source.bounds = engine::NavBounds{{-30.0f, 0.0f}, {20.0f, 60.0f}};
    }
    static float ground(Vec3 p) { return 5.0f + p.z / 8.0f; }
};

TEST(NavMeshBake, HeightFieldFollowsTheGroundAndLeavesOutMaskedSamplesObstaclesAndWhatLiesOutside) {
    const Hillside hill;
    const auto mesh = engine::bake_nav_mesh(hill.source);
    ASSERT_TRUE(mesh);
    const Vec3 box{0.3f, 3.0f, 0.3f};
    for (const Vec3 p : {Vec3(0.0f, 6.0f, 5.0f), Vec3(10.0f, 8.0f, 20.0f), Vec3(-20.0f, 10.0f, 45.0f)}) {
        const auto on = mesh->nearest_point(p, box);
        ASSERT_TRUE(on) << p.x << ", " << p.z;
        EXPECT_NEAR(on->y, Hillside::ground(*on), 0.3f) << p.x << ", " << p.z;
    }
    // The masked row and the cells touching it, a bake agent's radius more.
    for (const float z : {28.5f, 30.0f, 31.5f}) EXPECT_FALSE(mesh->nearest_point({0.0f, Hillside::ground({0, 0, z}), z}, box)) << z;
    // The boulder, widened by the agent's radius.
    EXPECT_FALSE(mesh->nearest_point({-10.0f, Hillside::ground({0, 0, 10}), 10.0f}, box));
    EXPECT_FALSE(mesh->nearest_point({-10.0f, Hillside::ground({0, 0, 11.9f}), 11.9f}, box));
    EXPECT_TRUE(mesh->nearest_point({-10.0f, Hillside::ground({0, 0, 13.5f}), 13.5f}, box));
    // Outside the bounding rectangle.
    EXPECT_FALSE(mesh->nearest_point({25.0f, Hillside::ground({0, 0, 10}), 10.0f}, box));
    // Nobody crosses the river: the way ends on its near bank.
    const Vec3 far_bank{0.0f, Hillside::ground({0, 0, 45}), 45.0f};
    const auto path = mesh->find_path({0.0f, Hillside::ground({0, 0, 10}), 10.0f}, far_bank);
    ASSERT_FALSE(path.empty());
    EXPECT_LT(path.back().z, 30.0f);
}

TEST(NavMeshBake, OneThreadOrSeveralBakeTheSameMesh) {
    Hillside hill;
    hill.source.bounds.reset();
    engine::NavBakeSettings settings;
    settings.tile_size = 16;  // many tiles for the threads to share
    settings.max_threads = 1;
    const auto alone = engine::bake_nav_mesh(hill.source, settings);
    settings.max_threads = 4;
    const auto shared = engine::bake_nav_mesh(hill.source, settings);
    ASSERT_TRUE(alone && shared);
    EXPECT_GT(alone->tile_count(), 20);
    EXPECT_EQ(alone->tile_count(), shared->tile_count());
    EXPECT_EQ(alone->polygon_count(), shared->polygon_count());
    EXPECT_EQ(alone->triangle_count(), shared->triangle_count());
    const Vec3 from{-25.0f, 6.0f, 4.0f};
    for (const Vec3 to : {Vec3(25.0f, 8.0f, 20.0f), Vec3(-5.0f, 7.0f, 14.0f), Vec3(20.0f, 6.0f, 2.0f)}) {
        const auto a = alone->find_path(from, to);
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a, shared->find_path(from, to));
    }
}

TEST(NavMeshAgents, WalkToTheDestinationAtTheirSpeedOnTheGroundAndStopWithinStoppingDistance) {
    struct Case {
        float stopping_distance;
        float speed;
        float acceleration;
    };
    for (const Case c : {Case{0.0f, 3.5f, 8.0f}, Case{2.0f, 3.5f, 8.0f}, Case{5.0f, 15.0f, 8.0f}, Case{1.0f, 6.0f, 40.0f}}) {
        SCOPED_TRACE(testing::Message() << "stopping " << c.stopping_distance << ", speed " << c.speed);
        NavWorld w;
        NavMeshAgent& agent = w.spawn("Raptor", {-22.0f, 0.0f, -25.0f});
        agent.stopping_distance = c.stopping_distance;
        agent.speed = c.speed;
        agent.acceleration = c.acceleration;
        const Vec3 goal{-22.0f, 0.0f, 25.0f};
        EXPECT_TRUE(agent.set_destination(goal));
        EXPECT_EQ(agent.destination(), goal);

        float top_speed = 0.0f;
        float top_step = 0.0f;
        Vec3 last = agent.transform().position();
        for (int i = 0; i < 60 * 30 && !(agent.has_path() && glm::length(agent.velocity()) < 1e-3f && i > 10); ++i) {
            w.runner.frame();
            const Vec3 now = agent.transform().position();
            top_step = std::max(top_step, ground_distance(now, last));
            top_speed = std::max(top_speed, glm::length(agent.velocity()));
            EXPECT_NEAR(now.y, 0.0f, 0.25f);
            last = now;
        }
        const float left = ground_distance(agent.transform().position(), goal);
        EXPECT_LE(left, c.stopping_distance + 0.1f);
        EXPECT_GE(left, c.stopping_distance - 1.0f);
        EXPECT_TRUE(agent.has_path());
        EXPECT_NEAR(agent.remaining_distance(), left, 0.2f);
        EXPECT_TRUE(agent.is_on_nav_mesh());
        EXPECT_GT(top_speed, 0.9f * c.speed);
        EXPECT_LE(top_speed, c.speed * 1.01f);
        EXPECT_LE(top_step, c.speed * frame_step * 1.01f);
    }
}

// Asks for its destination in its frame update and looks where its body is
// in the update and in the late update.
class Walker : public engine::Component {
    ENGINE_COMPONENT(Walker)
public:
    Vec3 goal{0.0f};
    Vec3 in_update{0.0f};
    Vec3 in_late_update{0.0f};

private:
    void update() override {
        in_update = transform().position();
        get_component<NavMeshAgent>()->set_destination(goal);
    }
    void late_update() override { in_late_update = transform().position(); }
};

TEST(NavMeshAgents, WalkInTheFrameTheirDestinationIsSetAndFollowChangesOfSpeed) {
    NavWorld w;
    NavMeshAgent& agent = w.spawn("Raptor", {-22.0f, 0.0f, -25.0f});
    agent.acceleration = 40.0f;
    auto& walker = agent.object().add_component<Walker>();
    walker.goal = {-22.0f, 0.0f, 25.0f};
    w.runner.frame();
    EXPECT_GT(walker.in_late_update.z, walker.in_update.z);

    const auto speed_after_a_second = [&](float speed) {
        agent.speed = speed;
        w.runner.run_frames(60);
        return glm::length(agent.velocity());
    };
    EXPECT_NEAR(speed_after_a_second(3.5f), 3.5f, 0.01f);
    EXPECT_NEAR(speed_after_a_second(8.0f), 8.0f, 0.01f);
    EXPECT_NEAR(speed_after_a_second(0.0f), 0.0f, 0.01f);
    const Vec3 stood = agent.transform().position();
    w.runner.run_frames(10);
    EXPECT_LT(glm::distance(agent.transform().position(), stood), 1e-4f);
}

TEST(NavMeshAgents, GoRoundTheWallAndTurnTowardWhereTheyWalkAtTheirAngularSpeed) {
    NavWorld w;
    NavMeshAgent& agent = w.spawn("Stego", {0.0f, 0.0f, -8.0f});
    agent.transform().set_rotation(engine::math::angle_axis(180.0f, engine::math::up));
    const Vec3 goal{0.0f, 0.0f, 8.0f};
    agent.set_destination(goal);
    float widest = 0.0f;
    engine::Quat facing = agent.transform().rotation();
    for (int i = 0; i < 60 * 30 && ground_distance(agent.transform().position(), goal) > 0.05f; ++i) {
        w.runner.frame();
        const Vec3 p = agent.transform().position();
        ASSERT_FALSE(inside_wall(p, agent.radius)) << "frame " << i << " at " << p.x << ", " << p.z;
        widest = std::max(widest, std::fabs(p.x));
        const engine::Quat now = agent.transform().rotation();
        EXPECT_LE(engine::math::angle(facing, now), agent.angular_speed * frame_step + 0.01f) << i;
        facing = now;
        if (glm::length(agent.velocity()) > 2.0f && i > 120) {
            const Vec3 heading = glm::normalize(Vec3(agent.velocity().x, 0.0f, agent.velocity().z));
            EXPECT_GT(glm::dot(agent.transform().forward(), heading), 0.9f) << i;
        }
    }
    EXPECT_LE(ground_distance(agent.transform().position(), goal), 0.05f);
    EXPECT_GT(widest, wall_half_length);
}

TEST(NavMeshAgents, StandStillAtTimeScaleZeroAndSlowDownWithSlowMotion) {
    // Half a second at the new time scale after a second at full speed.
    const auto walked = [](float time_scale) {
        NavWorld w;
        NavMeshAgent& agent = w.spawn("Raptor", {-22.0f, 0.0f, -25.0f});
        agent.set_destination({-22.0f, 0.0f, 25.0f});
        w.runner.run_frames(60);
        w.world.clock().set_time_scale(time_scale);
        const Vec3 from = agent.transform().position();
        w.runner.run_frames(30);
        return glm::distance(agent.transform().position(), from);
    };
    const float full = walked(1.0f);
    EXPECT_NEAR(full, 3.5f * 0.5f, 0.02f);
    EXPECT_EQ(walked(0.0f), 0.0f);
    EXPECT_NEAR(walked(0.5f) / full, 0.5f, 0.01f);
    EXPECT_NEAR(walked(0.05f) / full, 0.05f, 0.005f);
}

TEST(NavMeshAgents, DisabledAgentIgnoresItsDestinationAndStandsThenCarriesOnWhenEnabled) {
    NavWorld w;
    NavMeshAgent& agent = w.spawn("Trex", {-22.0f, 0.0f, -25.0f});
    const Vec3 goal{-22.0f, 0.0f, 20.0f};
    agent.set_destination(goal);
    w.runner.run_frames(30);
    agent.set_enabled(false);
    EXPECT_FALSE(agent.set_destination({20.0f, 0.0f, -25.0f}));
    EXPECT_EQ(agent.destination(), goal);
    const Vec3 stood = agent.transform().position();
    w.runner.run_frames(60);
    EXPECT_EQ(agent.transform().position(), stood);
    EXPECT_EQ(agent.velocity(), Vec3(0.0f));

    agent.set_enabled(true);
    w.runner.frame();
    EXPECT_GT(agent.transform().position().z, stood.z);
    EXPECT_TRUE(w.walk_until_still(agent, 30.0f));
    EXPECT_LE(ground_distance(agent.transform().position(), goal), 0.1f);
}

TEST(NavMeshAgents, TwoAgentsHeadOnSteerRoundEachOtherWithoutOverlapping) {
    NavWorld w;
    NavMeshAgent& a = w.spawn("RaptorA", {22.0f, 0.0f, -20.0f});
    NavMeshAgent& b = w.spawn("RaptorB", {22.0f, 0.0f, 20.0f});
    b.radius = 0.8f;
    a.set_destination({22.0f, 0.0f, 20.0f});
    b.set_destination({22.0f, 0.0f, -20.0f});
    float closest = 1e9f;
    for (int i = 0; i < 60 * 30; ++i) {
        w.runner.frame();
        closest = std::min(closest, ground_distance(a.transform().position(), b.transform().position()));
    }
    EXPECT_GE(closest, 0.95f * (a.radius + b.radius));
    EXPECT_LE(ground_distance(a.transform().position(), {22.0f, 0.0f, 20.0f}), 0.2f);
    EXPECT_LE(ground_distance(b.transform().position(), {22.0f, 0.0f, -20.0f}), 0.2f);
}

TEST(NavMeshAgents, OffTheMeshGoesToTheNearestPointOrStandsWarnedOnce) {
    NavWorld w;
    engine::LogCapture log;
    // Beside the floor's edge (an agent's radius and a bit in from z = 30) and a little above it.
    const Vec3 beside{-20.0f, 1.5f, 30.5f};
    NavMeshAgent& near = w.spawn("Near", beside);
    NavMeshAgent& far = w.spawn("Far", {100.0f, 0.0f, 100.0f});
    w.runner.run_frames(10);
    EXPECT_TRUE(near.is_on_nav_mesh());
    const auto edge = floor_mesh()->nearest_point(beside, engine::NavigationSystem::placement_extents);
    ASSERT_TRUE(edge);
    EXPECT_LT(glm::distance(near.transform().position(), *edge), 1e-4f);
    EXPECT_GT(edge->z, 28.0f);
    EXPECT_NEAR(edge->y, 0.0f, 0.25f);
    EXPECT_FALSE(far.is_on_nav_mesh());
    EXPECT_EQ(far.transform().position(), Vec3(100.0f, 0.0f, 100.0f));
    far.set_destination({0.0f, 0.0f, -10.0f});
    w.runner.run_frames(10);
    EXPECT_EQ(far.transform().position(), Vec3(100.0f, 0.0f, 100.0f));
    EXPECT_EQ(log.count(engine::LogLevel::warning, "'Far'"), 1u);
    EXPECT_EQ(log.lines().size(), 1u);

    // Put on the mesh by the game, or by a warp, it walks from there.
    far.transform().set_position({10.0f, 0.0f, -20.0f});
    w.runner.frame();
    EXPECT_TRUE(far.is_on_nav_mesh());
    EXPECT_TRUE(w.walk_until_still(far, 20.0f));
    EXPECT_LE(ground_distance(far.transform().position(), {0.0f, 0.0f, -10.0f}), 0.1f);
    near.set_destination({-20.0f, 0.0f, 20.0f});
    near.warp({20.0f, 3.0f, 20.0f});
    w.runner.frame();
    EXPECT_LE(ground_distance(near.transform().position(), {20.0f, 0.0f, 20.0f}), 0.1f);
    EXPECT_TRUE(w.walk_until_still(near, 20.0f));
    EXPECT_LE(ground_distance(near.transform().position(), {-20.0f, 0.0f, 20.0f}), 0.1f);
    EXPECT_EQ(log.lines().size(), 1u);

    // A warp or a destination that is no number is refused, warned once.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vec3 stood = near.transform().position();
    for (int i = 0; i < 3; ++i) {
        near.warp({nan, 0.0f, 0.0f});
        near.set_destination({0.0f, nan, 0.0f});
        w.runner.frame();
    }
    EXPECT_EQ(near.transform().position(), stood);
    EXPECT_TRUE(near.is_on_nav_mesh());
    EXPECT_FALSE(near.has_path());
    EXPECT_EQ(log.count(engine::LogLevel::warning, "'Near'"), 2u);
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST(NavMeshAgents, WithoutASurfaceAgentsStandAndOneWarningSaysSo) {
    NavWorld w(nullptr);
    engine::LogCapture log;
    NavMeshAgent& a = w.spawn("Raptor1", {0.0f, 0.0f, -8.0f});
    NavMeshAgent& b = w.spawn("Raptor2", {5.0f, 0.0f, -8.0f});
    EXPECT_FALSE(a.set_destination({0.0f, 0.0f, 8.0f}));
    w.runner.run_frames(30);
    EXPECT_EQ(a.transform().position(), Vec3(0.0f, 0.0f, -8.0f));
    EXPECT_EQ(b.transform().position(), Vec3(5.0f, 0.0f, -8.0f));
    EXPECT_FALSE(a.is_on_nav_mesh());
    EXPECT_FALSE(a.has_path());
    EXPECT_EQ(log.count(engine::LogLevel::warning, "no navigation mesh surface"), 1u);
    EXPECT_EQ(log.lines().size(), 1u);

    // A surface enabled later is walked on, toward the destination kept meanwhile.
    w.world.scene().create_object("Ground").add_component<engine::NavMeshSurface>().nav_mesh = floor_mesh();
    EXPECT_TRUE(w.walk_until_still(a, 30.0f));
    EXPECT_LE(ground_distance(a.transform().position(), {0.0f, 0.0f, 8.0f}), 0.1f);
}

TEST(NavMeshAgents, TheSameAgentsAskedTheSameWalkTheSameWay) {
    const auto run = [] {
        NavWorld w;
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 6; ++i) {
            NavMeshAgent& a = w.spawn("Animal" + std::to_string(i), {-25.0f + 10.0f * static_cast<float>(i), 0.0f, -12.0f});
            a.set_destination({25.0f - 10.0f * static_cast<float>(i), 0.0f, 12.0f});
            agents.push_back(&a);
        }
        w.runner.run_frames(60 * 8);
        std::vector<float> out;
        for (const NavMeshAgent* a : agents)
            for (const float v : {a->transform().position().x, a->transform().position().z, a->velocity().x})
                out.push_back(v);
        return out;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
