// Frame cost of the level scene as it plays: in ordinary play with the
// briefing closed, and during the bullet camera's slow motion of a final
// kill shot (the bot aims and fires as a player would).

#include <benchmark/benchmark.h>

#include "engine/prefs/scoped_prefs.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/ui_driver.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/game_world.h"

namespace {

struct Level {
    engine::ScopedPrefs prefs;
    engine::World world;
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    engine::UiDriver ui{runner};
    game::AutoplayBot bot{ui};

    explicit Level(int number) {
        game::prepare_world(world);
        playerUtilityStore::SetCurrentSelectedLevelNo(number);
        world.load_scene_now(1);
        runner.frame();
        bot.close_briefing();
    }
};

void level_frame_in_play(benchmark::State& state) {
    Level level(1);
    for (auto _ : state) level.world.tick(1.0f / 60.0f);
}
BENCHMARK(level_frame_in_play)->Unit(benchmark::kMicrosecond);

void level_frame_in_slow_motion(benchmark::State& state) {
    Level level(4);
    engine::Object* target = level.world.find_with_tag("Enemy");
    target->transform().set_position({0.0f, 0.0f, 300.0f});
    level.runner.frame();
    engine::Object* zone = level.bot.nearest_target_zone();
    if (!zone || !level.bot.aim_at(*zone) || !level.bot.fire()) {
        state.SkipWithError("the bot could not take the shot");
        return;
    }
    level.runner.run_until([&] { return level.world.clock().time_scale() < 0.06f; }, 600);
    for (auto _ : state) {
        if (level.world.clock().time_scale() > 0.2f) {
            state.SkipWithError("the slow motion ended before the measurement did");
            break;
        }
        level.world.tick(1.0f / 60.0f);
    }
}
// The ride from the shot to the strike lasts longer than these frames (2 s).
BENCHMARK(level_frame_in_slow_motion)->Iterations(120)->Unit(benchmark::kMicrosecond);

}  // namespace
