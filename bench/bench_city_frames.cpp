// The city's missions as they play: loading a mission's scene (the
// district's assets made once, then placed), and the simulation frame of the
// busiest mission, mission 7, with every one of its people moving (the
// bombers walking in, the passers-by on their loops, the crowd at the
// fountain, the traffic), the briefing closed; and the same frame of the
// valley's first level beside it.

#include <benchmark/benchmark.h>

#include "engine/prefs/scoped_prefs.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/ui_driver.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/city_table.h"
#include "game/scenes/game_world.h"

namespace {

constexpr int busiest = 7;

struct Mission {
    engine::ScopedPrefs prefs;
    engine::World world;
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    engine::UiDriver ui{runner};
    game::AutoplayBot bot{ui};

    Mission() { game::prepare_world(world); }
    void open_city(int number) {
        world.load_scene_now(game::city_scene_name(number));
        runner.frame();
        bot.close_briefing();
    }
    void open_valley(int level) {
        playerUtilityStore::SetCurrentSelectedLevelNo(level);
        world.load_scene_now(1);
        runner.frame();
        bot.close_briefing();
    }
};

void city_scene_load(benchmark::State& state) {
    Mission m;
    // The district's assets are made with the first load, as the game does
    // ahead of time; what is measured is every load after it.
    m.world.load_scene_now(game::city_scene_name(busiest));
    int number = 1;
    for (auto _ : state) {
        m.world.load_scene_now(game::city_scene_name(number));
        m.world.tick(1.0f / 60.0f);
        number = number % game::city_mission_count + 1;
    }
}
BENCHMARK(city_scene_load)->Unit(benchmark::kMillisecond)->UseRealTime();

void city_frame_busiest_mission(benchmark::State& state) {
    Mission m;
    m.open_city(busiest);
    int people = 0;
    m.world.scene().for_each_object([&](engine::Object& o) {
        if (o.compare_tag("pedestrian") || o.compare_tag("Enemy")) ++people;
    });
    for (auto _ : state) m.world.tick(1.0f / 60.0f);
    state.counters["people"] = people;
}
// A minute of the mission: everyone keeps moving all through it.
BENCHMARK(city_frame_busiest_mission)->Iterations(3600)->Unit(benchmark::kMicrosecond);

void valley_frame_first_level(benchmark::State& state) {
    Mission m;
    m.open_valley(1);
    for (auto _ : state) m.world.tick(1.0f / 60.0f);
}
BENCHMARK(valley_frame_first_level)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace
