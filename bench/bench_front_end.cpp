// What the front end costs before the player can act and when a hunt starts:
// building and starting the front-end scene (its first frame), and the level
// scene replacing it, each with the level's valley made ahead as the game
// makes it. The desktop game's --stats adds what the GPU takes on top.

#include <benchmark/benchmark.h>

#include "content/valley.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/runner/headless_runner.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/game_world.h"
#include "game/scenes/level_valley.h"

namespace {

struct Game {
    engine::ScopedPrefs prefs;
    engine::World world;
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};

    Game() {
        game::prepare_world(world);
        // As at start-up: the level's valley is made ahead, and the menu's backdrop is the same valley.
        const game::ValleyPlan plan = game::valley_plan(1);
        content::valley_assets(plan.seed, plan.keep_clear);
    }
};

void front_end_to_first_frame(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        game.world.load_scene_now(0);
        game.runner.frame();
    }
}
BENCHMARK(front_end_to_first_frame)->Unit(benchmark::kMillisecond);

void front_end_to_level(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        state.PauseTiming();
        game.world.load_scene_now(0);
        game.runner.run_frames(2);
        state.ResumeTiming();
        game.world.scenes().load(1);
        game.runner.frame();  // the load happens at its end
        game.runner.frame();  // the level's first frame
    }
}
BENCHMARK(front_end_to_level)->Unit(benchmark::kMillisecond);

}  // namespace
