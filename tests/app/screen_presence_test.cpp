// The game leaving the screen and coming back, told by the events SDL sends
// (a phone's app events, a desktop window's minimise and restore), through
// the app's mapper and its screen presence, on the real level scene with a
// progress store on disk and a recorded sound device.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/input_mapper.h"
#include "app/screen_presence.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/prefs/prefs.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/ui_driver.h"
#include "engine/services/ad_recorder.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/services.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/mission/gunCustom.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/game_world.h"
#include "game/scenes/scene_names.h"

namespace {

namespace fs = std::filesystem;
namespace names = game::names;
using engine::AudioCallKind;

SDL_Event app_event(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

struct ScreenPresence : ::testing::Test {
    // The player's store in a folder of its own, so what reaches the disk can be seen.
    fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "screen_presence.XXXXXX").string();
        return fs::path(mkdtemp(pattern.data()) ? pattern : std::string());
    }();
    std::unique_ptr<engine::PrefStore> previous_store =
        engine::prefs::exchange(engine::PrefStore::open(folder / "prefs.sqlite3"));
    engine::World world;
    engine::RecordingBackend* device = [this] {
        auto backend = std::make_unique<engine::RecordingBackend>();
        engine::RecordingBackend* kept = backend.get();
        world.add_system(std::make_unique<engine::AudioSystem>(std::move(backend)));
        game::prepare_world(world, {.landscape = false, .models = true, .sounds = false});
        return kept;
    }();
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    engine::UiDriver ui{runner};
    engine::AnalyticsRecorder& events = engine::install_service<engine::AnalyticsRecorder>();
    engine::AdRecorder& ads = engine::install_service<engine::AdRecorder>();
    app::InputMapper mapper;
    app::ScreenPresence screen;

    ~ScreenPresence() override {
        engine::reset_services();
        engine::prefs::install(std::move(previous_store));
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // One event through the mapper, then the screen presence's turn, as the loop does.
    bool send(const SDL_Event& e) {
        app::LoopRequests requests;
        mapper.handle(e, world.input(), {1.0f, 1.0f}, world.screen_size(), requests);
        return screen.after_event(world, requests);
    }
    void play_level_one() {
        playerUtilityStore::SetCurrentSelectedLevelNo(1);
        ASSERT_TRUE(world.load_scene_now(1));
        ASSERT_TRUE(runner.run_until([&] { return active(names::ok_brief_button); }, 1200));
        ASSERT_TRUE(ui.tap(names::ok_brief_button));
        ASSERT_TRUE(active(names::in_game_panel));
    }
    bool active(const char* name) const { return world.find(name) != nullptr; }
    float output_gain() const {
        const engine::AudioCall* call = device->last(AudioCallKind::set_output_gain);
        return call ? call->value : 1.0f;
    }
};

TEST_F(ScreenPresence, AwayAMissionPausesAsItsPauseButtonDoesInSilenceWithTheStoreWrittenAndBackShowsThePausePanel) {
    struct Case {
        const char* how;
        std::vector<SDL_Event> leave, come_back;
    };
    const Case cases[] = {
        {"a phone's app events",
         {app_event(SDL_APP_WILLENTERBACKGROUND), app_event(SDL_APP_DIDENTERBACKGROUND)},
         {app_event(SDL_APP_WILLENTERFOREGROUND), app_event(SDL_APP_DIDENTERFOREGROUND)}},
        {"Android's whole sequence",
         {window_event(SDL_WINDOWEVENT_MINIMIZED), app_event(SDL_APP_WILLENTERBACKGROUND),
          app_event(SDL_APP_DIDENTERBACKGROUND)},
         {app_event(SDL_APP_WILLENTERFOREGROUND), app_event(SDL_APP_DIDENTERFOREGROUND),
          window_event(SDL_WINDOWEVENT_RESTORED)}},
        {"a desktop window minimised", {window_event(SDL_WINDOWEVENT_MINIMIZED)},
         {window_event(SDL_WINDOWEVENT_RESTORED)}},
    };
    int coins = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        play_level_one();
        playerUtilityStore::SetTotalCoinsYouHave(++coins);
        // The pause button hands the time over from the action camera.
        const bool camera_time = world.find_first<gunCustom>()->_AS_ActionCamera->HaveAnotherTimeSytem;
        const std::size_t gains = device->count(AudioCallKind::set_output_gain);

        for (const SDL_Event& e : c.leave) EXPECT_FALSE(send(e));
        EXPECT_TRUE(screen.away());
        EXPECT_TRUE(active(names::pause_panel));
        EXPECT_FALSE(active(names::in_game_panel));
        EXPECT_EQ(world.clock().time_scale(), 0.0f);
        EXPECT_NE(world.find_first<gunCustom>()->_AS_ActionCamera->HaveAnotherTimeSytem, camera_time);
        EXPECT_EQ(output_gain(), 0.0f);
        EXPECT_EQ(device->count(AudioCallKind::set_output_gain), gains + 1) << "left once, however told";
        // The file itself has the coins: what was queued was written before the game went away.
        EXPECT_EQ(engine::PrefStore::open(folder / "prefs.sqlite3")->get_int("totalcoins"), coins);

        bool came_back = false;
        for (const SDL_Event& e : c.come_back) came_back = send(e) || came_back;
        EXPECT_TRUE(came_back);
        EXPECT_FALSE(screen.away());
        EXPECT_EQ(output_gain(), 1.0f);
        runner.run_frames(30);
        EXPECT_TRUE(active(names::pause_panel));
        EXPECT_EQ(world.clock().time_scale(), 0.0f);
        ASSERT_TRUE(ui.tap(names::resume_button));
        EXPECT_TRUE(active(names::in_game_panel));
        EXPECT_EQ(world.clock().time_scale(), 1.0f);
    }
}

TEST_F(ScreenPresence, AwayFromTheMenusOnlyTheSoundGoesAndComesBack) {
    ASSERT_TRUE(world.load_scene_now(0));
    runner.run_frames(10);
    const float music = world.system<engine::AudioSystem>()->group_volume(engine::AudioGroup::music);
    send(app_event(SDL_APP_WILLENTERBACKGROUND));
    EXPECT_EQ(output_gain(), 0.0f);
    runner.run_frames(10);
    EXPECT_EQ(world.scenes().active_name(), "splash");
    EXPECT_TRUE(send(app_event(SDL_APP_DIDENTERFOREGROUND)));
    EXPECT_EQ(output_gain(), 1.0f);
    EXPECT_EQ(world.system<engine::AudioSystem>()->group_volume(engine::AudioGroup::music), music);
    EXPECT_FALSE(send(window_event(SDL_WINDOWEVENT_RESTORED))) << "back once; a restore after is no return";
}

// A desktop's game runs on while its window is minimised: a mission that
// comes into play meanwhile (here the briefing's OK, as a bullet camera
// handing the view back would) pauses before its next frame.
TEST_F(ScreenPresence, AMissionThatComesIntoPlayWhileAwayPausesBeforeItsNextFrame) {
    playerUtilityStore::SetCurrentSelectedLevelNo(1);
    ASSERT_TRUE(world.load_scene_now(1));
    runner.run_frames(5);
    send(window_event(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(active(names::briefing_panel)) << "the briefing has no pause";
    world.find_first<gunCustom>()->OpenInGamePanel();
    screen.before_frame(world);
    EXPECT_TRUE(active(names::pause_panel));
    send(window_event(SDL_WINDOWEVENT_RESTORED));
    runner.frame();
    EXPECT_TRUE(active(names::pause_panel));
}

}  // namespace
