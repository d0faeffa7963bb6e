// The game's entry point: the desktop game in a window, or, with --headless or
// without a display, the headless run that loads the chosen scene, runs it frame
// by frame on a fixed step and reports what happened.

#include <SDL_main.h>  // on Android main() becomes the SDL_main that SDL's activity calls

#include <cstdio>
#include <string>
#include <vector>

#include "app/autoplay_capture.h"
#include "app/desktop_game.h"
#include "app/frame_stats.h"
#include "app/memory.h"
#include "app/options.h"
#include "app/window.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/ui_driver.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/progress/playerUtilityStore.h"
#include "engine/services/services.h"
#include "game/scenes/build_list.h"
#include "game/scenes/game_world.h"
#include "game/scenes/wiring_report.h"
#include "game/scenes/city_scene.h"
#include "game/scenes/level_valley.h"
#include "content/sound_library.h"
#include "game/scenes/scene_content.h"
#include "engine/ui/text.h"
#include "game/mission/gunCustom.h"
#include "game/mission/LevelManager.h"
#include "game/scenes/scene_names.h"

namespace {

int count_objects(const engine::Scene& scene) {
    int n = 0;
    scene.for_each_object([&](engine::Object&) { ++n; }, true);
    return n;
}

int run_headless(const app::Options& options) {
    engine::World world;
    game::prepare_world(world);
#ifndef NDEBUG
    // A debug build says at start what a scene builder left unwired.
    world.add_system(std::make_unique<game::WiringReport>());
#endif

    if (!world.load_scene_now(options.scene)) return 1;
    const engine::Scene& scene = world.scene();
    std::printf("Dino Sniper (headless): scene '%s' loaded, %d objects, level %d selected\n", scene.name().c_str(),
                count_objects(scene), playerUtilityStore::GetCurrentSelectedLevelNo());

    engine::HeadlessRunner runner(world, 1.0f / 60.0f);
    if (options.autoplay) {
        engine::UiDriver ui(runner);
        game::AutoplayBot bot(ui);
        const bool ended = bot.play_mission(options.frames.value_or(60 * 180));
        std::printf("Autoplay: the mission %s\n", !ended                           ? "did not end"
                                                   : world.find(game::names::level_complete_panel) ? "was completed"
                                                                                      : "failed");
    } else {
        runner.run_until([&] { return world.quit_requested() || engine::application().quit_requested(); },
                         options.headless_frames());
    }
    if (const auto* mission = world.find_first<gunCustom>()) {
        const char* panels[] = {game::names::briefing_panel, game::names::in_game_panel, game::names::pause_panel, game::names::level_complete_panel,
                                game::names::level_failed_panel, "LevelSelectionPanel"};
        std::string open;
        for (const char* p : panels)
            if (world.find(p)) open += std::string(open.empty() ? "" : ", ") + p;
        const engine::Object* brief = world.find(game::names::brief_text);
        std::printf("Level %d: %s open; briefing \"%s\"; bullets %s; health %.0f\n",
                    world.find_first<LevelManager>()->_i_CurrentLevelNo, open.c_str(),
                    brief ? brief->get_component<engine::Text>()->text.c_str() : "",
                    mission->_t_availableAndShootBullets->text.c_str(), mission->_f_currentHealth);
    }
    std::printf("Ran %llu frames: %.2f s of game time, %.2f s of real time; scene '%s' is running\n",
                static_cast<unsigned long long>(runner.frames_run()), world.clock().time(),
                world.clock().real_time(), world.scenes().active_name().c_str());
    return 0;
}

// The game as the options ask for it; returns the process's exit code.
int run(const app::Options& options, app::StatsClock::time_point started) {
    if (options.level > 0) playerUtilityStore::SetCurrentSelectedLevelNo(options.level);
    // The level's sounds and valley are made on worker threads meanwhile the
    // scene is built. Not before the window's libraries have started: they
    // may fork a helper, and a fork while another thread holds a lock (of the
    // allocator, say) can leave the child hanging and the game waiting on it.
    // The front end selects the highest unlocked level when it opens, and shows its valley behind the menus.
    const int first_level = options.scene == game::front_end_scene ? playerUtilityStore::GetUnlockedLevelNo()
                                                                   : playerUtilityStore::GetCurrentSelectedLevelNo();
    const bool city = options.scene.rfind("Level_", 0) == 0;
    const auto start_background_work = [first_level, city] {
        content::start_sound_synthesis(game::level_sound_names(city ? 0 : first_level));
        // A city mission's district, or the level's valley.
        if (city)
            game::prefetch_city_district();
        else
            game::prefetch_level_valley(first_level);
    };
    if (options.headless) {
        start_background_work();
        return run_headless(options);
    }

    std::string why_not = "no DISPLAY or WAYLAND_DISPLAY";
    std::unique_ptr<app::Window> window;
    if (app::display_available())
        window = app::Window::open("Dino Sniper", options.window_width, options.window_height, options.fullscreen,
                                   why_not);
    start_background_work();
    if (!window) {
        std::printf("No display found; running headless (%s)\n", why_not.c_str());
        const int code = run_headless(options);
        if (!options.screenshot.empty()) {
            std::fprintf(stderr, "dino_sniper: a screenshot needs a display; %s was not written\n",
                         options.screenshot.c_str());
            return 1;
        }
        return code;
    }
    if (options.autoplay) return app::run_autoplay_capture(*window, options);
    return app::run_desktop(*window, options, started);
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = app::StatsClock::now();
    std::string error;
    const auto options = app::parse_options(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "dino_sniper: %s\n%s", error.c_str(), app::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::usage().c_str(), stdout);
        return 0;
    }
    app::limit_allocator_arenas();
    const int exit_code = run(*options, started);
    // What the game changed is on disk before the process ends.
    engine::prefs::flush();
    return exit_code;
}
