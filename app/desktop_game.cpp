#include "app/desktop_game.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "app/game_controls.h"
#include "app/input_mapper.h"
#include "app/memory.h"
#include "app/platform_browser.h"
#include "app/screen_presence.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/world.h"
#include "engine/prefs/data_folder.h"
#include "engine/services/analytics_outbox.h"
#include "engine/services/house_ads.h"
#include "engine/services/services.h"
#include "game/progress/PlayerSettings.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/game_world.h"
#include "game/scenes/wiring_report.h"
#include "render/renderer.h"

namespace app {

namespace {

engine::HouseAds* house_ads() {
    return dynamic_cast<engine::HouseAds*>(&engine::ad_mediation());
}

bool full_screen_ad_showing(const engine::HouseAds* ads) {
    if (!ads) return false;
    const auto overlays = ads->visible_overlays();
    return std::any_of(overlays.begin(), overlays.end(), [](const engine::AdOverlay& o) { return o.full_screen(); });
}

// How much detail the renderer keeps for the player's graphics quality.
float detail_of(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::low: return 0.6f;
        case GraphicsQuality::medium: return 1.0f;
        case GraphicsQuality::high: return 1.6f;
    }
    return 1.0f;
}

}  // namespace

int run_desktop(Window& window, const Options& options, StatsClock::time_point started) {
    FrameStats stats(started);
    // The game's own ads, drawn as overlays, and every analytics event kept in
    // an outbox in the player's data folder until it can be forwarded; the
    // store and privacy links open in the system's browser.
    engine::install_service<engine::HouseAds>();
    engine::install_browser_opener(platform_browser());
    engine::install_service<engine::AnalyticsOutbox>(engine::player_data_folder() / "analytics.sqlite3");
    engine::World world;
    // The game's audio goes to the sound device; prepare_world keeps it.
    world.add_system(std::make_unique<engine::AudioSystem>(std::make_unique<engine::OpenAlBackend>()));
    game::prepare_world(world);
#ifndef NDEBUG
    // A debug build says at start what a scene builder left unwired.
    world.add_system(std::make_unique<game::WiringReport>());
#endif
    // After the interface, so the frame's immediate labels are finished when it draws.
    auto& renderer = world.add_system(std::make_unique<render::Renderer>(window.flavour()));
    world.add_system(std::make_unique<SceneLoadTimer>(stats));
    world.add_system(std::make_unique<FreeMemoryAfterLoads>());
    world.set_screen_size(window.drawable_size());

    stats.begin_scene_load();
    if (!world.load_scene_now(options.scene)) return 1;
    std::printf("Dino Sniper: %s; scene '%s', level %d\n", window.describe_context().c_str(),
                world.scene().name().c_str(), playerUtilityStore::GetCurrentSelectedLevelNo());

    const bool taking_screenshot = !options.screenshot.empty();
    // A screenshot run wants the same picture every time: fixed steps, no waiting for the screen.
    window.set_vsync(!taking_screenshot);
    InputMapper mapper;
    ScreenPresence screen;
    std::optional<BriefingAutopilot> autopilot;
    if (options.zoom || options.outcome) autopilot.emplace(options.zoom.value_or(0), options.outcome);
    std::optional<ButtonPresser> presser;
    if (!options.presses.empty()) presser.emplace(options.presses);
    std::optional<ScriptedShot> shot;
    if (options.fire_frame) shot.emplace(*options.fire_frame);

    const double ticks_per_second = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 previous = SDL_GetPerformanceCounter();
    // The game advances by the real time from one frame's start to the next.
    Uint64 last_tick = previous;
    int frames = 0;
    int exit_code = 0;
    int applied_settings = -1;
    for (;;) {
        if (PlayerSettings::Revision() != applied_settings) {
            applied_settings = PlayerSettings::Revision();
            renderer.settings().detail = detail_of(PlayerSettings::GetGraphicsQuality());
        }
        engine::HouseAds* ads = house_ads();
        const bool ad_covers_game = full_screen_ad_showing(ads);
        mapper.set_blocked(ad_covers_game, world.input());
        LoopRequests requests;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            mapper.handle(event, world.input(), window.pixels_per_point(), window.drawable_size(), requests);
            // The time away is no game time.
            if (screen.after_event(world, requests)) last_tick = SDL_GetPerformanceCounter();
        }
        if (requests.quit) break;
        if (requests.toggle_fullscreen) window.toggle_fullscreen();
        world.set_screen_size(window.drawable_size());
        if (ad_covers_game && (requests.pressed || requests.back))
            ads->close_full_screen();
        else if (requests.back)
            press_back(world);
        // A phone call or switching away pauses the mission; a screenshot run has no one to switch away.
        if (requests.focus_lost && !taking_screenshot) pause_running_mission(world);
        screen.before_frame(world);
        if (autopilot) autopilot->before_frame(world);
        if (presser) presser->before_frame(world);
        if (shot) shot->before_frame(world);

        const Uint64 now = SDL_GetPerformanceCounter();
        const float real_dt = taking_screenshot
                                  ? 1.0f / 60.0f
                                  : static_cast<float>(static_cast<double>(now - last_tick) / ticks_per_second);
        last_tick = now;
        if (ads) ads->advance(real_dt);
        world.tick(real_dt);
        ++frames;
        const int shot_frame = presser ? presser->frames_since_done() : frames;
        if (taking_screenshot && shot_frame >= options.screenshot_frame) {
            if (renderer.save_screenshot(options.screenshot)) {
                std::printf("Saved frame %d as %s\n", frames, options.screenshot.c_str());
            } else {
                exit_code = 1;
            }
            break;
        }
        window.present();
        const Uint64 presented = SDL_GetPerformanceCounter();
        stats.frame(static_cast<double>(presented - previous) / ticks_per_second);
        previous = presented;
        if (frames == 1) stats.first_interactive_frame();
        if (frames % 60 == 1) stats.sample_memory();
        if (world.quit_requested() || engine::application().quit_requested()) break;
        if (options.frames && frames >= *options.frames) break;
    }
    if (!world.quit_requested()) world.quit();
    stats.sample_memory();
    stats.drawn(renderer.stats().mesh_draws, renderer.stats().draw_calls, renderer.stats().triangles);
    if (options.stats) std::fputs(stats.report().c_str(), stdout);
    return exit_code;
}

}  // namespace app
