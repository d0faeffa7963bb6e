// What a whole frame costs in the game's window at 1280 x 720 (under a
// virtual display: llvmpipe), next to the machine's floor, a frame that only
// draws one full-screen textured quad and presents it. Measured: the level in
// play with the scope down, the main menu over its valley, a menu frame with a
// finger moving on it; and alone, the renderer's gathering of the level and a
// touch's hit test on the menu. The
// "floor_ratio" counter is the frame's time over the floor's (run the floor
// first: the programme keeps its median).
// Needs a display (xvfb-run -a -s "-screen 0 1280x720x24" bench_render_frame).

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/window.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/ui_driver.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/game_world.h"
#include "engine/ui/ui_system.h"
#include "render/renderer.h"
#include "render/scene_pass.h"
#include "render/ui_batch.h"

namespace {

constexpr int width = 1280, height = 720;

app::Window* window() {
    static std::unique_ptr<app::Window> w = [] {
        std::string why_not;
        auto opened = app::Window::open("bench", width, height, false, why_not);
        if (opened) opened->set_vsync(false);
        return opened;
    }();
    return w.get();
}

// Whether there is a window to draw in; the benchmark is skipped when not.
bool have_window(benchmark::State& state) {
    if (window()) return true;
    state.SkipWithError("no window (is a display there?)");
    return false;
}

double floor_seconds = 0.0;

// The median of the iterations' times, measured by hand so that every frame
// is a whole frame (its present included).
template <class Frame>
void measure(benchmark::State& state, Frame&& frame) {
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        window()->present();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    state.counters["median_ms"] = median * 1000.0;
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)] * 1000.0;
    if (floor_seconds > 0.0) state.counters["floor_ratio"] = median / floor_seconds;
}

void full_screen_quad(benchmark::State& state) {
    if (!have_window(state)) return;
    render::UiBatch batch(window()->flavour());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    std::vector<unsigned char> pixels(64 * 64 * 4, 200);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        glViewport(0, 0, width, height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        batch.textured({0, 0, width, height}, {0, 0}, {1, 1}, {1, 1, 1, 1}, texture, render::UiFill::texture);
        batch.flush({width, height});
        window()->present();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    glDeleteTextures(1, &texture);
    std::sort(times.begin(), times.end());
    floor_seconds = times[times.size() / 2];
    state.counters["median_ms"] = floor_seconds * 1000.0;
}
BENCHMARK(full_screen_quad)->Iterations(300)->Unit(benchmark::kMillisecond);

// The game's world with its renderer drawing into the window.
struct Game {
    engine::ScopedPrefs prefs;
    engine::World world;
    render::Renderer* renderer = nullptr;
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    engine::UiDriver ui{runner};
    game::AutoplayBot bot{ui};

    explicit Game(int scene) {
        game::prepare_world(world);
        renderer = &world.add_system(std::make_unique<render::Renderer>(window()->flavour()));
        world.set_screen_size({width, height});
        world.load_scene_now(scene);
    }
    // Past the splash and the consent question (asked on the first run only), with the menu settled.
    bool open_main_menu() {
        auto shows = [&](const char* name) { return world.find(name) != nullptr; };
        if (!runner.run_until([&] { return shows("ConsentYesButton") || shows("PlayButton"); }, 900)) return false;
        runner.run_frames(30);
        if (shows("ConsentYesButton") && !ui.tap("ConsentYesButton")) return false;
        runner.run_frames(60);
        return shows("PlayButton");
    }
};

// Level 1 in play, its briefing closed, the meshes in view uploaded and the
// glyphs baked; nullptr (the benchmark skipped) without a window.
std::unique_ptr<Game> level_in_play(benchmark::State& state) {
    if (!have_window(state)) return nullptr;
    playerUtilityStore::SetCurrentSelectedLevelNo(1);
    auto game = std::make_unique<Game>(1);
    game->runner.frame();
    game->bot.close_briefing();
    game->runner.run_frames(60);
    return game;
}

// The front end at its main menu; nullptr (the benchmark skipped) when it cannot be reached.
std::unique_ptr<Game> at_main_menu(benchmark::State& state) {
    if (!have_window(state)) return nullptr;
    auto game = std::make_unique<Game>(0);
    if (game->open_main_menu()) return game;
    state.SkipWithError("the consent question did not show");
    return nullptr;
}

void level_frame(benchmark::State& state) {
    const auto game = level_in_play(state);
    if (!game) return;
    measure(state, [&] { game->world.tick(1.0f / 60.0f); });
}
BENCHMARK(level_frame)->Iterations(600)->Unit(benchmark::kMillisecond);

// The scene pass's gathering of the level in play: a still valley, the
// dinosaurs walking and grazing.
void level_gathering(benchmark::State& state) {
    const auto game = level_in_play(state);
    if (!game) return;
    render::MeshCache meshes;
    render::ScenePass pass(window()->flavour());
    pass.collect(game->world, meshes);
    int refreshed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game->world.tick(1.0f / 60.0f);
        state.ResumeTiming();
        pass.collect(game->world, meshes);
        refreshed += pass.collect_stats().refreshed;
    }
    state.counters["refreshed"] = benchmark::Counter(refreshed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(level_gathering)->Iterations(300)->Unit(benchmark::kMicrosecond);

// A finger's hit test on the main menu (the topmost widget under it).
void main_menu_hit_test(benchmark::State& state) {
    const auto game = at_main_menu(state);
    if (!game) return;
    auto& ui = *game->world.system<engine::UiSystem>();
    int x = 0;
    for (auto _ : state) benchmark::DoNotOptimize(ui.hit_test(game->world, {static_cast<float>(100 + (x++ % 1000)), 400.0f}));
}
BENCHMARK(main_menu_hit_test)->Unit(benchmark::kMicrosecond);

void main_menu_frame(benchmark::State& state) {
    const auto game = at_main_menu(state);
    if (!game) return;
    measure(state, [&] { game->world.tick(1.0f / 60.0f); });
}
BENCHMARK(main_menu_frame)->Iterations(600)->Unit(benchmark::kMillisecond);

// A finger held down and moved on the menu every frame: every frame hit-tests it.
void main_menu_touch_frame(benchmark::State& state) {
    const auto game = at_main_menu(state);
    if (!game) return;
    int frame = 0;
    measure(state, [&] {
        game->world.input().put_finger(1, {900.0f + static_cast<float>(frame % 50), 400.0f});
        ++frame;
        game->world.tick(1.0f / 60.0f);
    });
}
BENCHMARK(main_menu_touch_frame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
