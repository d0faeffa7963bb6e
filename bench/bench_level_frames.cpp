// Frame cost of the level scene as it plays: in ordinary play with the
// briefing closed, and during the bullet camera's slow motion of a final
// kill shot (the bot aims and fires as a player would); and the slowest
// frame of such a shot, from the press of fire to the end of the slow motion.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "engine/prefs/scoped_prefs.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/ui_driver.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/game_world.h"

namespace {

// Level 4's one target stands 300 m out, in the open.
constexpr float shot_range = 300.0f;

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

// Aims at level 4's target and fires (`on_fire` runs just before the press);
// false when the bot could not.
bool take_the_shot(Level& level, const std::function<void()>& on_fire = {}) {
    engine::Object* target = level.world.find_with_tag("Enemy");
    target->transform().set_position({0.0f, 0.0f, shot_range});
    level.runner.frame();
    engine::Object* zone = level.bot.nearest_target_zone();
    if (!zone || !level.bot.aim_at(*zone)) return false;
    if (on_fire) on_fire();
    return level.bot.fire();
}

void level_frame_in_slow_motion(benchmark::State& state) {
    Level level(4);
    if (!take_the_shot(level)) {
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

// Each iteration is one shot in a new level scene; its time is the shot's
// slowest frame, from the press of fire until the slow motion has ended. The
// frame the slow motion begins in is where a backlog of physics steps would
// show. Frames are timed from the start of one to the start of the next, the
// bot's presses included (they only put and lift fingers).
void level_shot_worst_frame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double frames = 0.0;
    for (auto _ : state) {
        Level level(4);
        std::vector<Clock::time_point> starts;
        const bool fired = take_the_shot(level, [&] {
            level.runner.set_input_script([&](engine::Input&, std::uint64_t) { starts.push_back(Clock::now()); });
        });
        if (!fired) {
            state.SkipWithError("the bot could not take the shot");
            return;
        }
        bool slowed = false;
        for (int i = 0; i < 60 * 60; ++i) {
            const float scale = level.world.clock().time_scale();
            slowed = slowed || scale < 0.2f;
            if (slowed && scale > 0.99f) break;
            level.runner.frame();
        }
        starts.push_back(Clock::now());
        if (!slowed) {
            state.SkipWithError("the shot was never followed in slow motion");
            return;
        }
        double worst = 0.0;
        for (std::size_t i = 1; i < starts.size(); ++i)
            worst = std::max(worst, std::chrono::duration<double>(starts[i] - starts[i - 1]).count());
        frames += static_cast<double>(starts.size() - 1);
        state.SetIterationTime(worst);
    }
    state.counters["frames_per_shot"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(level_shot_worst_frame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
