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

#include <memory>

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

// The ground as the valley draws it: 8 x 8 chunks at three resolutions with skirts.
void terrain_ground_chunks(benchmark::State& state) {
    const auto t = std::make_shared<const content::TerrainData>(content::make_terrain(7));
    for (auto _ : state) benchmark::DoNotOptimize(content::terrain_chunks(t));
}
BENCHMARK(terrain_ground_chunks)->Unit(benchmark::kMillisecond);

void prop_scatter(benchmark::State& state) {
    const auto t = content::make_terrain(7);
    for (auto _ : state) benchmark::DoNotOptimize(content::scatter_props(7, t));
}
BENCHMARK(prop_scatter)->Unit(benchmark::kMillisecond);

// Every variant of every kind at every level of detail.
void prop_variant_meshes(benchmark::State& state) {
    for (auto _ : state)
        for (const auto kind : {content::PropKind::conifer, content::PropKind::broadleaf, content::PropKind::bush, content::PropKind::rock})
            for (int v = 0; v < content::prop_variants; ++v)
                benchmark::DoNotOptimize(content::prop_meshes(kind, content::prop_mesh_seed(7, kind, v)));
}
BENCHMARK(prop_variant_meshes)->Unit(benchmark::kMillisecond);

// Everything a seed decides, made from nothing (no cache): terrain, ground
// chunks, water, scatter, variant meshes, hide.
void valley_assets_from_scratch(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(content::make_valley_assets(7, {}));
}
BENCHMARK(valley_assets_from_scratch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The valley as a level places it once its assets are ready (made ahead of
// time or kept from before): ground, water, one object per prop with its
// collider, hide. The world's making and unmaking are not counted.
void valley_scene(benchmark::State& state) {
    content::valley_assets(7, {});
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        world->add_system(std::make_unique<engine::PhysicsSystem>());
        state.ResumeTiming();
        world->load_scene_now("valley", [](engine::Scene& s) { content::build_valley(s, nullptr, 7); });
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(valley_scene)->Unit(benchmark::kMillisecond);

// The same, with the assets made first, as a level does when nothing was prepared.
void valley_scene_from_scratch(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        world->add_system(std::make_unique<engine::PhysicsSystem>());
        state.ResumeTiming();
        world->load_scene_now("valley", [](engine::Scene& s) { content::place_valley(s, nullptr, content::make_valley_assets(7, {})); });
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(valley_scene_from_scratch)->Unit(benchmark::kMillisecond)->UseRealTime();

// Taking a placed valley out of its scene again (a level's end).
void valley_scene_unload(benchmark::State& state) {
    content::valley_assets(7, {});
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        world->add_system(std::make_unique<engine::PhysicsSystem>());
        world->load_scene_now("valley", [](engine::Scene& s) { content::build_valley(s, nullptr, 7); });
        state.ResumeTiming();
        world.reset();
    }
}
BENCHMARK(valley_scene_unload)->Unit(benchmark::kMillisecond);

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

// The sound library's synthesis on one core, without its cache: every sound
// but the music (what the background threads build first at start-up, and
// what a scene may wait for), then the two music loops (built last; no scene
// waits for them, their sources play silent stand-ins until they come).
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

// The dinosaurs' voices and steps alone: the most of the effects' time.
void dinosaur_voices(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& name : content::sound_names())
            if (name.rfind("cry_", 0) == 0 || name.rfind("steps_", 0) == 0) benchmark::DoNotOptimize(content::synthesize_sound(name));
}
BENCHMARK(dinosaur_voices)->Unit(benchmark::kMillisecond);

}  // namespace
