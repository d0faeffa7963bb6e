// Engine overhead of one frame: components with empty frame updates, with and
// without physics steps in the frame.

#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

class Empty : public engine::Component {
    ENGINE_COMPONENT(Empty)
private:
    void update() override {}
};

// Overrides the two further callbacks that Empty leaves out, so the gap between the two results is
// what those calls cost.
class EmptyEverywhere : public engine::Component {
    ENGINE_COMPONENT(EmptyEverywhere)
private:
    void update() override {}
    void fixed_update() override {}
    void late_update() override {}
};

template <class C>
void frame_loop(benchmark::State& state) {
    engine::World world;
    const auto count = static_cast<int>(state.range(0));
    world.load_scene_now("bench", [&](engine::Scene& s) {
        for (int i = 0; i < count; ++i) s.create_object("o" + std::to_string(i)).add_component<C>();
    });
    // The first frame after the load runs untimed, which keeps one-off start-up work out of the
    // measured frames.
    world.tick(1.0f / 60.0f);
    for (auto _ : state) world.tick(1.0f / 60.0f);
    // Counts one item per component per frame: with 1000 components, 50 iterations report 50,000
    // items.
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK_TEMPLATE(frame_loop, Empty)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(frame_loop, EmptyEverywhere)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
