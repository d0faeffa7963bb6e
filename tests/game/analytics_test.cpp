// Every analytics event the game sends, with its exact text.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/analytics_recorder.h"
#include "engine/services/services.h"
#include "game/ads/AnalyticsEvents.h"
#include "game/ads/FireBaseCustomCallings.h"

using engine::AnalyticsKind;
using engine::AnalyticsParams;
using engine::RecordedEvent;

namespace {

// Runs each reporting function against a recorder installed as the analytics service, then
// compares the single event it caught with one built by hand. Plain events come from one helper
// and level progression events from the other, so the expected texts stay literal and are not
// produced by the code under test. The table test empties the recorder between calls, while the
// component test starts with the fresh one its fixture installs.
RecordedEvent custom(std::string name) { return {AnalyticsKind::custom, std::move(name), {}}; }

// The event name stays the same for every stage: the stage is the parameter's key and the level
// its value, so a failure on level 10 is expected as Fail = Level10.
RecordedEvent progression(std::string parameter, std::string value) {
    return {AnalyticsKind::parameter, "LevelProgression", AnalyticsParams{{std::move(parameter), std::move(value)}}};
}

struct AnalyticsFixture : ::testing::Test {
    // The services own the recorder and the fixture keeps a reference, valid until the destructor
    // resets them. Without that reset the recorder would outlast its test.
    engine::AnalyticsRecorder& sent = engine::install_service<engine::AnalyticsRecorder>();
    ~AnalyticsFixture() override { engine::reset_services(); }
};

TEST_F(AnalyticsFixture, EveryEventGoesOutWithItsExactText) {
    struct Case {
        const char* call;
        std::function<void()> send;
        RecordedEvent expected;
    };
    const Case cases[] = {
        {"level_start(3)", [] { analytics_events::level_start(3); }, custom("Level Start : 3")},
        {"level_start(10)", [] { analytics_events::level_start(10); }, custom("Level Start : 10")},
        {"level_failed(1)", [] { analytics_events::level_failed(1); }, custom("Level Failed : 1")},
        {"level_failed(15)", [] { analytics_events::level_failed(15); }, custom("Level Failed : 15")},
        {"level_completed(9)", [] { analytics_events::level_completed(9); }, custom("Level Completed : 9")},
        {"level_completed(10)", [] { analytics_events::level_completed(10); }, custom("Level Completed : 10")},
        {"play()", [] { analytics_events::play(); }, custom("Play")},
        {"main_menu()", [] { analytics_events::main_menu(); }, custom("Main Menu")},
        {"rated_stars(1)", [] { analytics_events::rated_stars(1); }, custom("rated stars = 1")},
        {"rated_stars(5)", [] { analytics_events::rated_stars(5); }, custom("rated stars = 5")},
        {"progression_started(4)", [] { analytics_events::progression_started(4); }, progression("Started", "Level4")},
        {"progression_fail(10)", [] { analytics_events::progression_fail(10); }, progression("Fail", "Level10")},
        {"progression_completed(7)", [] { analytics_events::progression_completed(7); },
         progression("Completed", "Level7")},
        {"progression_next(2)", [] { analytics_events::progression_next(2); }, progression("Next", "Level2")},
        {"progression_restart(12)", [] { analytics_events::progression_restart(12); },
         progression("Restart", "Level12")},
        {"level_progression(\"Fail\", 5)", [] { analytics_events::level_progression("Fail", 5); },
         progression("Fail", "Level5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // All rows share one recorder, so without this the count below would fail from the second
        // row on.
        sent.clear();
        c.send();
        // Stops the test before front() can read an empty list, and also catches a call that sends
        // twice.
        ASSERT_EQ(sent.events().size(), 1u);
        EXPECT_EQ(sent.events().front(), c.expected);
    }
}

TEST_F(AnalyticsFixture, LevelStartCallLogsAndReportsLevelOneStarted) {
    engine::LogCapture log;
    engine::World world;
    world.load_scene_now("splash",
                         [](engine::Scene& s) { s.create_object("Firebase").add_component<FireBaseCustomCallings>(); });
    // The component takes no level, so its report is expected to name level 1.
    world.find("Firebase")->get_component<FireBaseCustomCallings>()->LevelStartCall();
    EXPECT_TRUE(log.contains(engine::LogLevel::info, "Calling firebase"));
    ASSERT_EQ(sent.events().size(), 1u);
    EXPECT_EQ(sent.events().front(), progression("Started", "Level1"));
}

}  // namespace
