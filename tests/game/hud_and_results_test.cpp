// What the level scene tells the player: the in-game readouts (kills of the
// target, bullets, health, wind, range, breath), the failure panel's reason,
// the completion panel's coins and stars with the best kept per level, and
// that no failure is ever shown for a mission the last bullet wins.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Hit_Head.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/bullet/AS_Bullet.h"
#include "game/mission/MissionHud.h"
#include "game/mission/MissionStars.h"
#include "game/rifle/FPSController.h"
#include "game/scenes/scene_names.h"
#include "support/level_fixture.h"

namespace {

using engine::Vec3;

struct Hud : test::LevelFixture {
    game::AutoplayBot bot{ui};

    std::string text_of(const char* name) {
        engine::Object* o = world.find(name);
        return o ? o->get_component<engine::Text>()->text : std::string("<inactive>");
    }
    bool shown(const char* name) {
        engine::Object* o = world.find(name);
        return o && o->get_component<engine::Text>()->enabled();
    }
    void play(int level, const std::function<void(gunCustom&)>& before_start = {}) {
        load_level(level, before_start);
        ASSERT_TRUE(bot.close_briefing());
    }
    engine::Object* target() { return world.find_with_tag("Enemy"); }
    bool bullet_flying() {
        bool flying = false;
        world.scene().for_each_object([&](engine::Object& o) {
            if (auto* b = o.get_component<AS_Bullet>()) flying = flying || b->InFlight();
        });
        return flying;
    }
};

TEST_F(Hud, EveryReadoutIsLabelledAndCountsKillsBulletsAndHealth) {
    play(2);  // two targets, six bullets
    runner.frame();
    for (const char* caption : {"ShotsCaption", "BulletsCaption", "HealthCaption", "BreathCaption", "TimerCaption",
                                "KillsCaption", "WindCaption", "RangeCaption", "ZoomCaption"})
        EXPECT_FALSE(text_of(caption).empty()) << caption;
    EXPECT_EQ(text_of("KillsText"), "0 / 2");
    EXPECT_EQ(text_of("BulletsText"), "0/6");
    EXPECT_EQ(text_of("BulletsLeftText"), "6");
    EXPECT_EQ(text_of("HealthText"), "100");

    mission->ShowRemainingBullets();
    mission->SetNoOfEnimiesKilledThisLevel(1);
    mission->StartDecreasingHwealthNow();
    runner.frame();
    EXPECT_EQ(text_of("KillsText"), "1 / 2");
    EXPECT_EQ(text_of("BulletsText"), "1/6");
    EXPECT_EQ(text_of("BulletsLeftText"), "5");
    EXPECT_EQ(text_of("HealthText"), std::to_string(std::lround(mission->_f_currentHealth)));

    // The scope's magnification: rifle 0's one step narrows 60 degrees to 7.
    EXPECT_EQ(text_of("ZoomText"), "1\u00d7");
    mission->_sli_zoominglsider->set_value(1.0f);
    runner.frame();
    EXPECT_EQ(text_of("ZoomText"), "8.6\u00d7");
    EXPECT_EQ(MissionHud::ZoomText(60.0f, 24.0f), "2.5\u00d7");
}

// The arrow points the way the wind blows as the view meets it: up is away
// from the shooter, right is to the right.
TEST_F(Hud, TheWindShowsTheLevelsWindAsTheViewMeetsIt) {
    for (const auto& [level, shown_wind] :
         {std::pair{1, "CALM"}, std::pair{10, "\u2192 1.0"}, std::pair{9, "\u2190 0.9"}}) {
        play(level);
        runner.frame();
        EXPECT_EQ(text_of("WindText"), shown_wind) << "level " << level;
    }
    struct Case {
        Vec3 wind, view;
        const char* text;
    };
    for (const Case& c : {Case{{1, 0, 0}, {1, 0, 0}, "\u2191 1.0"}, Case{{1, 0, 0}, {-1, 0, 0}, "\u2193 1.0"},
                          Case{{1, 0, 0}, {0, 0, -1}, "\u2190 1.0"}, Case{{1, 0, 1}, {0, 0, 1}, "\u2197 1.4"},
                          Case{{-1, 0, -1}, {0, 0.3f, 0.95f}, "\u2199 1.4"}, Case{{0.01f, 0, 0}, {0, 0, 1}, "CALM"}})
        EXPECT_EQ(MissionHud::WindText(c.wind, c.view), c.text);
}

// The range finder reads what the rifle's centre ray would strike, on the
// rifle's layers: a screen on the ignore-raycast layer between the shooter
// and the target is looked through; the open sky is out of range.
TEST_F(Hud, TheRangeFinderReadsTheDistanceToWhatLiesUnderTheCrossHairs) {
    play(4);
    // Near enough that the hold-over for the drop keeps the cross hairs on the body.
    target()->transform().set_position({0.0f, 0.0f, 100.0f});
    engine::Object& screen = world.scene().create_object("SeeThroughScreen");
    screen.set_layer(2);
    screen.transform().set_position({0.0f, 20.0f, 60.0f});
    screen.add_component<engine::BoxCollider>().size = {40.0f, 40.0f, 1.0f};
    engine::Object* zone = bot.nearest_target_zone();
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(bot.aim_at(*zone));
    runner.run_frames(4);
    const Vec3 eye = engine::Camera::main(world)->transform().position();
    const float metres = engine::math::distance(eye, zone->transform().position());
    const std::string reading = text_of("RangeText");
    ASSERT_EQ(reading.substr(reading.size() - 2), " m");
    EXPECT_NEAR(std::stof(reading), metres, 3.0f);

    // The bot aimed through the scope: lower it, then look 30 degrees up into the sky.
    mission->_sli_zoominglsider->set_value(0.0f);
    runner.run_frames(30);
    mission->_fpsController->Aim({0.0f, 2.0f});
    runner.frame();
    mission->_fpsController->Aim({0.0f, 0.0f});
    runner.run_seconds(1.0);
    EXPECT_EQ(text_of("RangeText"), "---");
}

TEST_F(Hud, TheBreathMeterEmptiesWhileHeldAndShowsWhenTheBreathIsOut) {
    play(1);
    auto* bar = world.find("BreathBar")->get_component<engine::Image>();
    const MissionHud& hud = *world.find_first<MissionHud>();
    runner.frame();
    EXPECT_FLOAT_EQ(bar->fill_amount(), 1.0f);
    EXPECT_EQ(text_of("BreathText"), "");

    runner.input().set_key(engine::Key::left_shift, true);
    runner.run_seconds(2.0);
    EXPECT_EQ(text_of("BreathText"), "HELD");
    EXPECT_NEAR(bar->fill_amount(), 0.5f, 0.02f);
    EXPECT_EQ(bar->color, hud.heldBreathColor);
    runner.run_seconds(2.1);
    EXPECT_EQ(text_of("BreathText"), "OUT");
    EXPECT_EQ(bar->color, hud.windedColor);
    runner.input().set_key(engine::Key::left_shift, false);
    runner.run_seconds(5.1);  // refilled
    EXPECT_EQ(text_of("BreathText"), "");
    EXPECT_FLOAT_EQ(bar->fill_amount(), 1.0f);
    EXPECT_EQ(bar->color, hud.breathColor);
}

// --- result panels -----------------------------------------------------------------

TEST_F(Hud, TheFailurePanelSaysWhyTheMissionFailed) {
    struct Case {
        const char* why;
        std::function<void(Hud&)> fail;
        const char* shown_text;
        const char* reason;
    };
    const Case cases[] = {
        {"time", [](Hud& h) { h.mission->_f_remainingTime = 2.0f; }, "FailCauseText", "Time Ran Out"},
        {"bullets",
         [](Hud& h) {
             while (h.mission->_btn_shootButton->interactable) h.mission->ShowRemainingBullets();
         },
         "FailCauseText", "You Ran Out Of Bullets"},
        {"health",
         [](Hud& h) {
             h.mission->StartDecreasingHwealthNow();
             h.mission->StartDecreasingHwealthNow();
         },
         "FailCauseText", "Your Health Ran Out"},
        {"wrong target",
         [](Hud& h) {
             auto* wrong = h.world.find_with_tag("pedestrian")->get_component<DamageManager>();
             wrong->ApplyDamage(wrong->hp, {}, 0.0f);
         },
         game::names::fail_reason_text, "You Killed The Wrong Dinosaur"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        play(1);
        c.fail(*this);
        ASSERT_GT(seconds_until([&] { return active(game::names::level_failed_panel); }, 10.0), 0.0);
        EXPECT_EQ(text_of(c.shown_text), c.reason);
        // One reason line, never two.
        EXPECT_TRUE(shown(c.shown_text));
        EXPECT_EQ(int(shown("FailCauseText")) + int(shown(game::names::fail_reason_text)), 1);
    }
}

// The last bullet kills the last target: the bullet camera follows it and
// the completion panel comes; the failure panel never shows, not even for a
// frame (it used to open 2.5 s after the shot and give way to the completion
// half a second later).
TEST_F(Hud, TheLastBulletKillingTheLastTargetShowsOnlyTheCompletion) {
    play(4, [](gunCustom& m) { m._i_availableBullets = 1; });
    target()->transform().set_position({0.0f, 0.0f, 300.0f});
    engine::Object* zone = bot.nearest_target_zone();
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(bot.aim_at(*zone));
    ASSERT_TRUE(bot.fire());
    bool failure_seen = false;
    const bool completed = runner.run_until(
        [&] {
            failure_seen = failure_seen || active(game::names::level_failed_panel);
            return active(game::names::level_complete_panel);
        },
        60 * 120);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(failure_seen);
    runner.run_seconds(5.0);
    EXPECT_FALSE(active(game::names::level_failed_panel));
    EXPECT_FALSE(events.find("Level Failed : 4"));
}

// A failure reported while a bullet flies waits for its result: a kill wins,
// a miss fails once the bullet has ended, with the first reason given.
TEST_F(Hud, AFailureWaitsForTheResultOfTheBulletStillFlying) {
    for (const bool on_target : {true, false}) {
        SCOPED_TRACE(on_target);
        play(4, [](gunCustom& m) { m._i_availableBullets = 2; });
        target()->transform().set_position({0.0f, 0.0f, 300.0f});
        engine::Object* zone = bot.nearest_target_zone();
        ASSERT_TRUE(bot.aim_at(*zone));
        if (!on_target) mission->_fpsController->Aim({0.0f, 2.0f});  // up into the sky
        runner.run_seconds(1.0);
        ASSERT_TRUE(bot.fire());
        ASSERT_TRUE(bullet_flying());
        mission->_f_remainingTime = 0.5f;  // the clock runs out in flight
        bool failed_in_flight = false;
        runner.run_until(
            [&] {
                failed_in_flight = failed_in_flight || (active(game::names::level_failed_panel) && bullet_flying());
                return active(game::names::level_complete_panel) || active(game::names::level_failed_panel);
            },
            60 * 120);
        EXPECT_FALSE(failed_in_flight);
        EXPECT_EQ(active(game::names::level_complete_panel), on_target);
        EXPECT_EQ(active(game::names::level_failed_panel), !on_target);
        if (!on_target) {
            EXPECT_EQ(text_of("FailCauseText"), "Time Ran Out");
        }
    }
}

// A star for the completion, one for each of accuracy (kills per shot of
// 0.75 or better), time (half the limit or more left) and head shots (half
// the kills or more), three at most.
TEST_F(Hud, StarsCountTheCompletionAndTheBonusesUpToThree) {
    load_level(1);
    const MissionStars& stars = *mission->_missionStars;
    struct Case {
        MissionScore score;
        int expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 0.0f, 150.0f}, 1},     {{1, 3, 0, 30.0f, 150.0f}, 1},  {{1, 3, 0, 75.0f, 150.0f}, 2},
        {{3, 4, 0, 30.0f, 150.0f}, 2},    {{2, 4, 1, 30.0f, 150.0f}, 2},  {{1, 1, 0, 140.0f, 150.0f}, 3},
        {{2, 2, 2, 10.0f, 150.0f}, 3},    {{4, 5, 4, 140.0f, 150.0f}, 3}, {{2, 3, 0, 140.0f, 150.0f}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stars.StarsFor(c.score), c.expected)
            << c.score.kills << " kills, " << c.score.shots << " shots, " << c.score.headShotKills << " head shots, "
            << c.score.timeLeft << " s left";
}

// A head shot with the only bullet fired and most of the time left earns all
// three stars; a later, clumsier replay shows its own two but keeps the best.
TEST_F(Hud, TheCompletionPanelShowsCoinsAndStarsAndKeepsTheBestOfTheLevel) {
    playerUtilityStore::SetUnlockedLevelNo(3);
    play(3);  // one ankylosaurus that only a head shot brings down at once
    target()->transform().set_position({0.0f, 0.0f, 120.0f});
    auto* head = target()->get_component_in_children<Hit_Head>();
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(bot.aim_at(head->object()));
    ASSERT_TRUE(bot.fire());
    ASSERT_GT(seconds_until([&] { return active(game::names::level_complete_panel); }, 120.0), 0.0);
    EXPECT_EQ(mission->_i_HeadShotKills, 1);
    EXPECT_EQ(text_of(game::names::win_amount_text), "700");
    EXPECT_EQ(text_of("CoinsCaption"), "COINS EARNED");
    EXPECT_EQ(text_of("StarsText"), "\u2605 \u2605 \u2605");
    EXPECT_EQ(text_of("AccuracyText"), "ACCURACY 100%");
    EXPECT_EQ(text_of("HeadShotsText"), "HEAD SHOTS 1 / 1");
    EXPECT_EQ(playerUtilityStore::GetBestStarsOfLevel(3), 3);

    play(3, [](gunCustom& m) { m._f_ThisLevelgivenTime = 40.0f; });
    for (int shot = 0; shot < 3; ++shot) mission->ShowRemainingBullets();
    mission->SetNoOfEnimiesKilledThisLevel(1);
    ASSERT_GT(seconds_until([&] { return active(game::names::level_complete_panel); }), 0.0);
    EXPECT_EQ(text_of("StarsText"), "\u2605 \u2605 \u2606");  // the time star only
    EXPECT_EQ(text_of("AccuracyText"), "ACCURACY 33%");
    EXPECT_EQ(text_of("BestStarsText"), "BEST \u2605 \u2605 \u2605");
    EXPECT_EQ(playerUtilityStore::GetBestStarsOfLevel(3), 3);
    // The stars' keys are their own: the other progress is as the completions left it.
    EXPECT_EQ(prefs.store().get_int("beststarsoflevel3"), 3);
    EXPECT_FALSE(prefs.store().has_key("beststarsoflevel4"));
    EXPECT_EQ(playerUtilityStore::GetUnlockedLevelNo(), 4);
    EXPECT_EQ(playerUtilityStore::GetTotalCoinsYouHave(), 1400);
}

}  // namespace
