// How long the procedural content takes to build: the valley and its props,
// the animals, the rifles and the sound library.

#include <benchmark/benchmark.h>

#include "content/dinosaur.h"
#include "content/prop_meshes.h"
#include "content/props.h"
#include "content/rifle_mesh.h"
#include "content/sound_library.h"
#include "content/terrain.h"
#include "content/terrain_mesh.h"
#include "content/valley.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"

namespace {

void terrain_heights(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(content::make_terrain(7));
}
BENCHMARK(terrain_heights)->Unit(benchmark::kMillisecond);

void terrain_ground_mesh(benchmark::State& state) {
    const auto t = content::make_terrain(7);
    for (auto _ : state) benchmark::DoNotOptimize(content::terrain_mesh(t));
}
BENCHMARK(terrain_ground_mesh)->Unit(benchmark::kMillisecond);

void prop_scatter(benchmark::State& state) {
    const auto t = content::make_terrain(7);
    for (auto _ : state) benchmark::DoNotOptimize(content::scatter_props(7, t));
}
BENCHMARK(prop_scatter)->Unit(benchmark::kMillisecond);

void prop_variant_meshes(benchmark::State& state) {
    for (auto _ : state)
        for (const auto kind : {content::PropKind::conifer, content::PropKind::broadleaf, content::PropKind::bush, content::PropKind::rock})
            for (int v = 0; v < content::prop_variants; ++v)
                benchmark::DoNotOptimize(content::prop_mesh(kind, content::prop_mesh_seed(7, kind, v)));
}
BENCHMARK(prop_variant_meshes)->Unit(benchmark::kMillisecond);

// The whole valley as a level builds it: ground, water, batched props and their colliders, hide, sky.
void valley_scene(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world;
        world.add_system(std::make_unique<engine::PhysicsSystem>());
        world.load_scene_now("valley", [](engine::Scene& s) { content::build_valley(s, nullptr, 7); });
    }
}
BENCHMARK(valley_scene)->Unit(benchmark::kMillisecond);

void dinosaur_all_species(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world;
        world.load_scene_now("zoo", [](engine::Scene& s) {
            for (const auto kind : content::all_dinosaur_kinds) content::build_dinosaur(s, nullptr, kind, 1);
        });
    }
}
BENCHMARK(dinosaur_all_species)->Unit(benchmark::kMillisecond);

void rifles_all(benchmark::State& state) {
    for (auto _ : state)
        for (int id = 0; id < content::rifle_model_count; ++id) benchmark::DoNotOptimize(content::rifle_mesh(id));
}
BENCHMARK(rifles_all)->Unit(benchmark::kMillisecond);

// Every sound but the music, as preload_sounds() builds them at start-up.
void sounds_without_music(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& name : content::sound_names())
            if (!content::is_music(name)) benchmark::DoNotOptimize(content::synthesize_sound(name));
}
BENCHMARK(sounds_without_music)->Unit(benchmark::kMillisecond);

void music_loops(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(content::synthesize_sound("menu_music"));
        benchmark::DoNotOptimize(content::synthesize_sound("gameplay_music"));
    }
}
BENCHMARK(music_loops)->Unit(benchmark::kMillisecond);

}  // namespace
