// Frames with many routines waiting on scaled time, and the cost of starting
// and stopping routines by name.

#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

class Waiter : public engine::Component {
    ENGINE_COMPONENT(Waiter)
public:
    engine::Routine wait_long() {
        // At 1/60 s a tick, the wait falls due only after about 60,000 ticks, so an ordinary tick
        // finds the routine still waiting. The loop then waits again, so the routine never ends.
        for (;;) co_await engine::wait_seconds(1000.0);
    }
    engine::Routine every_frame() {
        // Falls due again on every frame, so each tick pays for a resume where wait_long() pays
        // for a wait.
        for (;;) co_await engine::next_frame();
    }
};

void waiting_routines(benchmark::State& state) {
    engine::World world;
    Waiter* w = nullptr;
    // The pointer leaves the scene callback, and stays usable because the loaded scene keeps the
    // component while the benchmark runs.
    world.load_scene_now("bench", [&](engine::Scene& s) { w = &s.create_object("w").add_component<Waiter>(); });
    for (int i = 0; i < state.range(0); ++i) w->start_routine("wait", w->wait_long());
    world.tick(1.0f / 60.0f);
    for (auto _ : state) world.tick(1.0f / 60.0f);
    // One item is one routine for one frame, 10,000 per tick.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(waiting_routines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void resuming_routines(benchmark::State& state) {
    engine::World world;
    Waiter* w = nullptr;
    world.load_scene_now("bench", [&](engine::Scene& s) { w = &s.create_object("w").add_component<Waiter>(); });
    for (int i = 0; i < state.range(0); ++i) w->start_routine("tick", w->every_frame());
    for (auto _ : state) world.tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(resuming_routines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void start_and_stop_by_name(benchmark::State& state) {
    engine::World world;
    Waiter* w = nullptr;
    world.load_scene_now("bench", [&](engine::Scene& s) { w = &s.create_object("w").add_component<Waiter>(); });
    for (auto _ : state) {
        // Each start is paired with a stop, and no tick comes between them.
        w->start_routine("wait", w->wait_long());
        w->stop_routines("wait");
    }
    world.tick(1.0f / 60.0f);
}
BENCHMARK(start_and_stop_by_name);

}  // namespace
