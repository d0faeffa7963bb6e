#pragma once
// The real level scene in a headless world with a private progress store and
// recorders for analytics and ads, driven frame by frame; controls are
// pressed by name the way a finger would.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/ui_driver.h"
#include "engine/services/ad_recorder.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/services.h"
#include "game/mission/gunCustom.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/build_list.h"
#include "game/scenes/game_world.h"
#include "game/scenes/level_scene.h"

namespace test {

struct LevelFixture : ::testing::Test {
    // The mission's rules play out the same on a flat floor without music.
    static constexpr game::SceneContent flat_floor{.landscape = false, .models = true, .sounds = false};

    explicit LevelFixture(game::SceneContent scene_content = flat_floor) : content(scene_content) {}

    const game::SceneContent content;
    engine::ScopedPrefs prefs;
    engine::World world;
    // Before the UI driver, which adds an interface system only to a world without one:
    // two would each deliver every touch.
    bool prepared = (game::prepare_world(world, content), true);
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    engine::UiDriver ui{runner};
    engine::AnalyticsRecorder& events = engine::install_service<engine::AnalyticsRecorder>();
    engine::AdRecorder& ad_calls = engine::install_service<engine::AdRecorder>();
    gunCustom* mission = nullptr;

    ~LevelFixture() override { engine::reset_services(); }

    // Loads the level scene on `level`; `before_start` may change the mission's
    // numbers after the level configuration wrote them and before anything starts.
    void load_level(int level, const std::function<void(gunCustom&)>& before_start = {}) {
        playerUtilityStore::SetCurrentSelectedLevelNo(level);
        ASSERT_TRUE(world.load_scene_now(1));
        mission = world.find_first<gunCustom>();
        ASSERT_NE(mission, nullptr);
        if (before_start) before_start(*mission);
        runner.frame();
    }

    // The same with every level's animals built, not only the played level's,
    // for checks that look at all the levels.
    void load_level_with_every_animal(int level) {
        playerUtilityStore::SetCurrentSelectedLevelNo(level);
        world.load_scene_now(
            game::level_scene,
            [this](engine::Scene& scene) {
                game::build_level_scene(scene, content, game::level_table(), game::LevelAnimals::every_level);
            },
            1);
        mission = world.find_first<gunCustom>();
        ASSERT_NE(mission, nullptr);
        runner.frame();
    }

    bool active(const char* object_name) { return world.find(object_name) != nullptr; }
    double now() { return world.clock().real_time(); }
    // Runs until `done` holds; returns the real seconds it took (or -1 when it never did).
    double seconds_until(const std::function<bool()>& done, double limit = 30.0) {
        const double start = now();
        const bool held = runner.run_until(done, static_cast<int>(limit / runner.real_step()) + 1);
        return held ? now() - start : -1.0;
    }
};

}  // namespace test
