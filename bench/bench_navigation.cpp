// Navigation costs: baking the valley's navigation mesh (the animals' floor,
// 700 m by 500 m, from the 257 x 257 terrain with its river and props), and
// one frame of the crowd with 40 animals walking between random points of it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/props.h"
#include "content/rng.h"
#include "content/terrain.h"
#include "content/valley_navigation.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/navigation/navigation_system.h"

namespace {

using engine::Vec3;

// The valley of seed 7 as make_valley_assets() makes it.
struct Valley {
    content::TerrainData terrain = content::make_terrain(content::derive_seed(7, 1));
    std::vector<content::PropPlacement> props = content::scatter_props(content::derive_seed(7, 2), terrain);
};

const Valley& valley() {
    static const Valley v;
    return v;
}

// The source as the valley gives it: samples, the river's mask, the obstacles.
void navigation_valley_source(benchmark::State& state) {
    const Valley& v = valley();
    for (auto _ : state) benchmark::DoNotOptimize(content::valley_nav_source(v.terrain, v.props));
}
BENCHMARK(navigation_valley_source)->Unit(benchmark::kMillisecond);

// Recast and Detour on a few threads, from the source to the finished mesh.
void navigation_valley_bake(benchmark::State& state) {
    const Valley& v = valley();
    const engine::NavMeshSource source = content::valley_nav_source(v.terrain, v.props);
    std::shared_ptr<const engine::NavMesh> mesh;
    for (auto _ : state) {
        mesh = engine::bake_nav_mesh(source);
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = mesh ? mesh->polygon_count() : 0;
    state.counters["triangles"] = mesh ? mesh->triangle_count() : 0;
    state.counters["tiles"] = mesh ? mesh->tile_count() : 0;
    state.counters["obstacles"] = static_cast<double>(source.obstacles.size());
}
BENCHMARK(navigation_valley_bake)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on one thread, for comparison.
void navigation_valley_bake_one_thread(benchmark::State& state) {
    const Valley& v = valley();
    const engine::NavMeshSource source = content::valley_nav_source(v.terrain, v.props);
    engine::NavBakeSettings settings;
    settings.max_threads = 1;
    for (auto _ : state) benchmark::DoNotOptimize(engine::bake_nav_mesh(source, settings));
}
BENCHMARK(navigation_valley_bake_one_thread)->Unit(benchmark::kMillisecond);

// 40 animals on the valley's floor, each walking to a random point of the
// animals' ground and on to another when it gets there; one frame of the
// navigation system at 60 frames a second. Each iteration plays the same ten
// seconds of the same walk (after two to get everybody under way) and counts
// the mean time of its frames, so that every run measures the same work.
void navigation_crowd_update(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Valley& v = valley();
    static const auto mesh = content::bake_valley_nav_mesh(v.terrain, v.props);
    constexpr float step = 1.0f / 60.0f;
    constexpr int measured_frames = 600;
    for (auto _ : state) {
        engine::World world;
        auto& navigation = world.add_system(std::make_unique<engine::NavigationSystem>());
        engine::Random random(11);
        const auto somewhere = [&] {
            for (;;) {
                const float x = random.range(-150.0f, 150.0f);
                const float z = random.range(100.0f, 450.0f);
                if (const auto p = mesh->nearest_point({x, content::height_at(v.terrain, x, z), z}, {2.0f, 4.0f, 2.0f}))
                    return *p;
            }
        };
        std::vector<engine::NavMeshAgent*> agents;
        world.load_scene_now("bench", [&](engine::Scene& s) {
            s.create_object("Valley").add_component<engine::NavMeshSurface>().nav_mesh = mesh;
            for (int i = 0; i < count; ++i) {
                engine::Object& o = s.create_object("Animal" + std::to_string(i));
                o.transform().set_position(somewhere());
                auto& agent = o.add_component<engine::NavMeshAgent>();
                agent.speed = random.range(4.0f, 15.0f);
                agent.radius = random.range(0.5f, 1.5f);
                agent.stopping_distance = 2.0f;
                agents.push_back(&agent);
            }
        });
        const auto wander = [&] {
            for (engine::NavMeshAgent* a : agents)
                if (!a->has_path() || a->remaining_distance() <= a->stopping_distance + 0.1f)
                    a->set_destination(somewhere());
        };
        for (int i = 0; i < 120; ++i) {
            wander();
            navigation.update(world, step);
        }
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < measured_frames; ++i) {
            wander();
            navigation.update(world, step);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(took.count() / measured_frames);
    }
    state.counters["agents"] = count;
}
BENCHMARK(navigation_crowd_update)->Arg(40)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(30);

}  // namespace
