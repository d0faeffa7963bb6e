// The cost of one shot in a level: the bullet's creation and launch (its first
// ray and the trajectory prediction of up to 2000 one-unit rays), and its
// physics steps from the launch until it strikes its target. The scene holds
// a level's animals as the game builds them, on a ground height field, with
// the action camera and its two presets.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/animation/bone_search.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/physics/terrain_collider.h"
#include "engine/render/camera.h"
#include "game/actors/DamageManager.h"
#include "game/bullet/AP_BulletFollowPreset.h"
#include "game/bullet/AP_BulletFollowPreset8.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Bullet.h"
#include "game/scenes/bullet_template.h"
#include "game/scenes/game_world.h"
#include "game/scenes/level_table.h"
#include "game/scenes/target_body.h"

namespace {

using engine::Object;
using engine::Vec3;
using Clock = std::chrono::steady_clock;

// Level 14: the brontosaurus 380 m out and two wrong animals beside it.
constexpr int level_number = 14;

struct ShotRange {
    engine::World world;
    engine::Handle<Object> bullet_template;
    engine::Handle<DamageManager> target;
    Vec3 muzzle{0.0f};
    Vec3 target_point{0.0f};
    engine::LogCapture quiet;

    ShotRange() {
        game::prepare_world(world);
        bullet_template = game::build_bullet_template(world);
        const game::LevelRow& row = game::level_row(level_number);
        muzzle = row.sniper_spot + Vec3(0.0f, 1.6f, 0.0f);
        world.load_scene_now("ShotRange", [&](engine::Scene& scene) {
            engine::Random random(11);
            auto& ground = scene.create_object("Terrain").add_component<engine::TerrainCollider>();
            ground.transform().set_position({-640.0f, -3.0f, -100.0f});
            ground.columns = 65;
            ground.rows = 65;
            ground.cell_size = 20.0f;
            for (int i = 0; i < ground.columns * ground.rows; ++i) ground.heights.push_back(random.range(0.0f, 3.0f));

            Object& camera = scene.create_object("ActionCamera");
            camera.add_component<engine::Camera>().set_enabled(false);
            auto& action = camera.add_component<AS_ActionCamera>();
            // The benchmark drives the time scale itself.
            action.HaveAnotherTimeSytem = true;
            Object& presets = scene.create_object("Presets");
            action.ActionPresets = {presets.add_component<AP_BulletFollowPreset8>(),
                                    presets.add_component<AP_BulletFollowPreset>()};

            for (const game::Animal& animal : row.animals) {
                const Vec3 standing{animal.offset.x, 0.0f, animal.offset.z};
                Object& body = game::build_target_body(scene, nullptr, animal, standing);
                // Never dies, so every shot meets the same bodies.
                body.get_component<DamageManager>()->hp = 1'000'000'000;
                if (animal.target) {
                    target = body.get_component<DamageManager>();
                    // The body zone sits on a spine bone of the model.
                    target_point = engine::find_bone(body, "Body")->transform().position();
                }
            }
        });
        world.tick(0.02f);
    }

    Object& fire(Vec3 direction) {
        return world.instantiate(*bullet_template, muzzle, engine::math::look_rotation(direction));
    }
    // A frame without physics: the new bullet's launch and one frame update.
    void launch_frame() {
        world.clock().set_time_scale(0.0f);
        world.tick(0.02f);
    }
    // Removes the bullet, and lets enough game time pass for its own removal
    // request to fall due, so that requests do not pile up: one long physics
    // step per frame, which leaves no step owing afterwards.
    void remove(Object& bullet) {
        world.destroy(bullet);
        engine::Clock& clock = world.clock();
        clock.set_time_scale(1.0f);
        clock.set_fixed_delta_time(engine::Clock::maximum_delta_time);
        for (int i = 0; i < 10; ++i) world.tick(engine::Clock::maximum_delta_time);
        clock.set_fixed_delta_time(0.02f);
        quiet.clear();
    }
};

enum class Aim { target, ground, sky };

// The prediction stops at the target's zone; it walks its full 2000 steps when
// the path meets none (along and under the ground, or up into the sky).
void shot_launch(benchmark::State& state, Aim aim) {
    ShotRange range;
    const Vec3 direction = aim == Aim::target   ? range.target_point - range.muzzle
                           : aim == Aim::ground ? Vec3(250.0f, 0.0f, 300.0f) - range.muzzle
                                                : Vec3(0.0f, 1.0f, 1.0f);
    for (auto _ : state) {
        const auto start = Clock::now();
        Object& bullet = range.fire(direction);
        range.launch_frame();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        range.remove(bullet);
    }
}

// Launch and steps until the bullet strikes the target's body zone.
void shot_flight(benchmark::State& state) {
    ShotRange range;
    const Vec3 direction = range.target_point - range.muzzle;
    long long steps = 0;
    for (auto _ : state) {
        const int hp = range.target->hp;
        Object& bullet = range.fire(direction);
        range.launch_frame();
        range.world.clock().set_time_scale(1.0f);
        const auto start = Clock::now();
        int frames = 0;
        while (range.target->hp == hp && frames < 200) {
            range.world.tick(0.02f);
            ++frames;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (range.target->hp == hp) state.SkipWithError("the shot missed its target");
        steps += frames;
        range.remove(bullet);
    }
    state.counters["steps_per_shot"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(shot_launch, aimed_at_the_target, Aim::target)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(shot_launch, into_the_ground, Aim::ground)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(shot_launch, into_the_sky, Aim::sky)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(shot_flight)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
