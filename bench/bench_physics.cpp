// Physics costs the bullet and the level pay: a bullet's ray through a herd of
// targets, the trajectory prediction's run of one-unit rays, and a physics
// step with a pile of rigid bodies.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/terrain_collider.h"

namespace {

using engine::Object;
using engine::Vec3;

constexpr int target_count = 100;

// A 1.3 km terrain (heights 0 to 3) and 100 targets standing along the line of
// fire, each with a body and a head capsule (200 capsules) on bone objects.
void build_herd(engine::Scene& s) {
    engine::Random random(7);
    auto& terrain = s.create_object("terrain").add_component<engine::TerrainCollider>();
    terrain.transform().set_position({-100, 0, -100});
    terrain.columns = 65;
    terrain.rows = 65;
    terrain.cell_size = 20.0f;
    for (int i = 0; i < terrain.columns * terrain.rows; ++i) terrain.heights.push_back(random.range(0.0f, 3.0f));
    for (int i = 0; i < target_count; ++i) {
        Object& target = s.create_object("target" + std::to_string(i));
        target.transform().set_position({random.range(-3.0f, 3.0f), 4.0f, 10.0f * static_cast<float>(i + 1)});
        Object& body = s.create_object("body", &target);
        auto& body_zone = body.add_component<engine::CapsuleCollider>();
        body_zone.direction = 2;
        body_zone.height = 4.0f;
        body_zone.radius = 1.0f;
        Object& head = s.create_object("head", &target);
        head.transform().set_local_position({0, 1.5f, 2.5f});
        auto& head_zone = head.add_component<engine::CapsuleCollider>();
        head_zone.radius = 0.5f;
        head_zone.height = 1.2f;
    }
}

void raycast_all_through_herd(benchmark::State& state) {
    engine::World world;
    auto& physics = world.add_system(std::make_unique<engine::PhysicsSystem>());
    world.load_scene_now("bench", build_herd);
    world.tick(0.02f);
    std::size_t hits = 0;
    for (auto _ : state) {
        auto found = physics.raycast_all({0, 4.2f, 0}, {0, 0, 1}, 1000.0f, -738197525);
        hits = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(raycast_all_through_herd)->Unit(benchmark::kMicrosecond);

// 2000 one-unit rays along a falling path, as a bullet's launch prediction casts them.
void prediction_rays(benchmark::State& state) {
    engine::World world;
    auto& physics = world.add_system(std::make_unique<engine::PhysicsSystem>());
    world.load_scene_now("bench", build_herd);
    world.tick(0.02f);
    for (auto _ : state) {
        Vec3 p{0.5f, 30.0f, 0.0f};
        Vec3 v{0.0f, 0.0f, 790.0f};
        const float dt = 1.0f / 790.0f;
        std::size_t hits = 0;
        for (int i = 0; i < 2000; ++i) {
            const Vec3 next = p + v * dt + 0.5f * Vec3(0, -9.81f, 0) * dt * dt;
            hits += physics.raycast_all(p, next - p, 1.0f).size();
            v += Vec3(0, -9.81f, 0) * dt;
            p = next;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(prediction_rays)->Unit(benchmark::kMicrosecond);

// 50 boxes settled into piles on the ground: every step solves their contacts.
void step_with_50_bodies(benchmark::State& state) {
    engine::World world;
    auto& physics = world.add_system(std::make_unique<engine::PhysicsSystem>());
    world.load_scene_now("bench", [](engine::Scene& s) {
        auto& ground = s.create_object("ground").add_component<engine::BoxCollider>();
        ground.size = {100, 1, 100};
        ground.transform().set_position({0, -0.5f, 0});
        for (int i = 0; i < 50; ++i) {
            Object& crate = s.create_object("crate" + std::to_string(i));
            crate.transform().set_position(
                {3.0f * static_cast<float>(i % 10), 0.5f + 1.1f * static_cast<float>(i / 10), 0.0f});
            crate.add_component<engine::BoxCollider>();
            crate.add_component<engine::Rigidbody>();
        }
    });
    for (int i = 0; i < 100; ++i) world.tick(0.02f);
    for (auto _ : state) physics.physics_step(world, 0.02f);
}
BENCHMARK(step_with_50_bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
