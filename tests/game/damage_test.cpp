// Hit points and death: the damage rules, the death sequence by tag, the
// score tally, and kills and wrong kills played through the real level scene.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/prefs/scoped_prefs.h"
#include "engine/runner/headless_runner.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/actors/DamageHooks.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Hit_Body.h"
#include "game/actors/ScoreManager.h"
#include "game/mission/LevelManager.h"
#include "game/mission/gunCustom.h"
#include "game/mission/healthCanvas.h"
#include "game/progress/playerUtilityStore.h"
#include "game/scenes/bullet_template.h"
#include "game/scenes/game_world.h"
#include "game/scenes/level_table.h"
#include "game/scenes/scene_names.h"
#include "game/scenes/target_body.h"
#include "support/level_fixture.h"

namespace {

using engine::Object;
using engine::Vec3;

// Stands in for the dinosaur on a wounded body.
class FakeDino : public engine::Component, public AnimalAlertHook {
    ENGINE_COMPONENT(FakeDino)
public:
    // Modes in the order they arrive, so a test can check the value passed and, by the size, that
    // a fatal hit added none.
    std::vector<std::int32_t> modes;
    void animalAlert(std::int32_t mode) override { modes.push_back(mode); }
};

// Stands in for the level-9 suicide bomber.
class FakeBomber : public engine::Component, public FriendKilledHook {
    ENGINE_COMPONENT(FakeBomber)
public:
    // A count rather than a flag, so a second run caused by hitting the same dead body would show.
    int runs = 0;
    void FriendKilledRunNow() override { ++runs; }
};

// A silent clip with real samples, so that the one-shot a death starts still counts as playing
// when a test looks straight after the hit.
std::shared_ptr<const engine::AudioClip> cry() {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "cry";
    clip->samples.assign(22050, 0);
    return clip;
}

// An aggregate filled by position, as in {"Enemy", 50, 1}, so a change in the order of the fields
// changes the meaning of those calls.
struct BodySetup {
    const char* tag = "Enemy";
    int hp = 100;
    // Number of "Dead" children listed in deadbody. It matters to timing: with two of them a fatal
    // hit in zone 2 leaves the death to the next frame.
    int variants = 1;
};

// Bodies on their own, with a mission controller that only counts kills (it
// needs ten, so none of these completes anything), a level manager and the
// score tally.
struct Bodies : ::testing::Test {
    // Declared first, so it is set up before the world and outlives it. OtherTagsOnlyDieAndScore
    // relies on the lifetime total being 0 when a test starts.
    engine::ScopedPrefs prefs;
    engine::World world;
    // Keeps to the world declared above it, so the two members must stay in this order. One frame
    // is a sixtieth of a second.
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    // The three handles are refilled by load(), so a test must read them after its latest load.
    engine::Handle<gunCustom> mission;
    engine::Handle<LevelManager> level;
    engine::Handle<ScoreManager> tally;

    Bodies() { game::prepare_world(world); }

    // Builds the managers, then whatever the test adds, then runs one frame. Each call makes new
    // managers, so a test that loads inside a case loop starts every case with score and kills at
    // zero.
    void load(const std::function<void(engine::Scene&)>& extra = {}, int level_number = 1) {
        world.load_scene_now("Bodies", [&](engine::Scene& scene) {
            Object& managers = scene.create_object("Managers");
            auto& m = managers.add_component<gunCustom>();
            // Disabled, yet a death still raises EnimiesKilledThisLevel, as the tests below check.
            m.set_enabled(false);
            m._f_NoOfEnimiesToKillThisLevel = 10.0f;
            mission = m;
            auto& l = managers.add_component<LevelManager>();
            l._i_CurrentLevelNo = level_number;
            level = l;
            tally = managers.add_component<ScoreManager>();
            // Calling an empty std::function throws, so a load() without arguments must skip this.
            if (extra) extra(scene);
        });
        // Lets the new components start before the test strikes a body; _b_imAlive, for one, is
        // expected to be true right after a load.
        runner.frame();
    }

    // Adds a body with one hit sound and the requested dead variants as its children. The
    // reference lasts as long as the scene, so tests fetch the body again by name after a load.
    static DamageManager& add_body(engine::Scene& scene, const std::string& name, const BodySetup& setup) {
        Object& root = scene.create_object(name);
        root.set_tag(setup.tag);
        root.add_component<engine::AudioSource>();
        auto& body = root.add_component<DamageManager>();
        body.hp = setup.hp;
        body.hitsound.push_back(cry());
        for (int i = 0; i < setup.variants; ++i) body.deadbody.emplace_back(scene.create_object("Dead", &root));
        return body;
    }

    // Looks the body up afresh and dereferences without a check, so the name must belong to an
    // object with a DamageManager in the current scene.
    DamageManager& body(const char* name) { return *world.find(name)->get_component<DamageManager>(); }
};

// Death comes when the remainder is zero or less: 30 - 30 = 0 kills, 30 - 29 = 1 does not.
// Overkill is not clamped, so 30 - 45 leaves -15.
TEST_F(Bodies, AHitOfExactlyTheRemainingPointsKillsAndADeadBodyTakesNothingMore) {
    struct Case {
        int hp;
        int damage;
        int left;
        bool dead;
    };
    for (const Case c : {Case{30, 30, 0, true}, Case{30, 29, 1, false}, Case{30, 45, -15, true}}) {
        SCOPED_TRACE("hp " + std::to_string(c.hp) + " damage " + std::to_string(c.damage));
        load([&](engine::Scene& scene) { add_body(scene, "Raptor", {"Untagged", c.hp, 1}); });
        DamageManager& raptor = body("Raptor");
        raptor.ApplyDamage(c.damage, Vec3(0.0f), 120.0f, 0);
        EXPECT_EQ(raptor.hp, c.left);
        EXPECT_EQ(raptor.isDead, c.dead);
        EXPECT_FLOAT_EQ(raptor.distancedamage, 120.0f);
        // A survivor would rightly take the next hits, so the second half is for dead bodies
        // alone.
        if (!c.dead) continue;
        // Taken after the death has scored. Both forms of ApplyDamage, with and without a zone,
        // must then leave points, distance and score alone; the distance stays 120 and does not
        // become 300.
        const int score = tally->Score;
        raptor.ApplyDamage(10, Vec3(0.0f), 300.0f, 2);
        raptor.ApplyDamage(10, Vec3(0.0f), 300.0f);
        EXPECT_EQ(raptor.hp, c.left);
        EXPECT_FLOAT_EQ(raptor.distancedamage, 120.0f);
        EXPECT_EQ(tally->Score, score);
    }
}

// With two variants, zone 2 scores 5 x 10 = 50 inside the call and leaves the death pending; the
// next frame adds the plain 10 for a total of 60. Zones 0 and 1 die inside the call with 10.
TEST_F(Bodies, AFatalHeadHitOnTwoVariantsScoresFiveTimesAtOnceAndDiesOnTheNextFrame) {
    struct Case {
        int suffix;
        int score_at_once;
        bool dead_at_once;
        int score_next_frame;
    };
    // Score 10 at distance 0: the distance bonus is 1 and the multiplier 1.
    for (const Case c : {Case{2, 50, false, 60}, Case{0, 10, true, 10}, Case{1, 10, true, 10}}) {
        SCOPED_TRACE("zone " + std::to_string(c.suffix));
        load([](engine::Scene& scene) { add_body(scene, "Raptor", {"Enemy", 100, 2}); });
        DamageManager& raptor = body("Raptor");
        raptor.ApplyDamage(100, Vec3(0.0f), 0.0f, c.suffix);
        EXPECT_EQ(tally->Score, c.score_at_once);
        EXPECT_EQ(raptor.isDead, c.dead_at_once);
        // The kill is reported with the death, not with the fatal hit, so zone 2 still shows 0
        // here.
        EXPECT_EQ(mission->EnimiesKilledThisLevel, c.dead_at_once ? 1 : 0);
        runner.frame();
        EXPECT_TRUE(raptor.isDead);
        EXPECT_EQ(mission->EnimiesKilledThisLevel, 1);
        EXPECT_EQ(tally->Score, c.score_next_frame);
        // More frames must not process the pending death a second time.
        runner.run_frames(5);
        EXPECT_EQ(mission->EnimiesKilledThisLevel, 1);
        EXPECT_EQ(tally->Score, c.score_next_frame);
    }
}

TEST_F(Bodies, AnEnemyDeathReportsTheKillRaisesTheEventCriesAndCountsTheLifetimeTotal) {
    // A start other than zero tells adding one to the stored total from writing a fresh 1.
    playerUtilityStore::SetTotalNoOfEnimiesKilled(7);
    load([](engine::Scene& scene) { add_body(scene, "Raptor", {"Enemy", 50, 1}); });
    // Has to follow load(), which creates the controller. The lifetime total and this level's
    // count are separate, hence the different starts of 7 and 2.
    mission->EnimiesKilledThisLevel = 2;
    DamageManager& raptor = body("Raptor");
    EXPECT_TRUE(raptor._b_imAlive);
    int raised = 0;
    raptor._OnEnemyDeath.AddListener([&] { ++raised; });

    engine::LogCapture log;
    raptor.ApplyDamage(50, Vec3(0.0f), 40.0f, 0);
    EXPECT_EQ(mission->EnimiesKilledThisLevel, 3);
    EXPECT_EQ(playerUtilityStore::GetTotalNoOfEnimiesKilled(), 8);
    EXPECT_TRUE(log.contains("Character died from this function"));
    EXPECT_TRUE(log.contains("This much killed : 8"));
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(raptor._b_imAlive);
    // The one-shot is the hit sound given by add_body, checked before any frame passes.
    EXPECT_EQ(raptor.object().get_component<engine::AudioSource>()->one_shots_playing(), 1);

    // Neither the passing frames nor another hit may repeat the report, the total or the event.
    runner.run_frames(3);
    raptor.ApplyDamage(50, Vec3(0.0f), 40.0f, 0);
    EXPECT_EQ(mission->EnimiesKilledThisLevel, 3);
    EXPECT_EQ(playerUtilityStore::GetTotalNoOfEnimiesKilled(), 8);
    EXPECT_EQ(raised, 1);
}

TEST_F(Bodies, TheLifetimeKillCountStopsAtTheTopOfTheIntRange) {
    // One more than this overflows a signed int, which is undefined in C++, so the total has to
    // stay put while the level's own count still goes up.
    constexpr int top = std::numeric_limits<int>::max();
    playerUtilityStore::SetTotalNoOfEnimiesKilled(top);
    load([](engine::Scene& scene) { add_body(scene, "Raptor", {"Enemy", 50, 1}); });
    engine::LogCapture log;
    body("Raptor").ApplyDamage(50, Vec3(0.0f), 40.0f, 0);
    EXPECT_EQ(mission->EnimiesKilledThisLevel, 1);
    EXPECT_EQ(playerUtilityStore::GetTotalNoOfEnimiesKilled(), top);
    EXPECT_TRUE(log.contains("This much killed : " + std::to_string(top)));
}

TEST_F(Bodies, OtherTagsOnlyDieAndScore) {
    // The same setup as an enemy apart from the tag, so the missing kill report below comes down
    // to the tag; the 10 points are still paid.
    load([](engine::Scene& scene) { add_body(scene, "Rock", {"Untagged", 10, 1}); });
    body("Rock").ApplyDamage(10, Vec3(0.0f), 0.0f, 0);
    EXPECT_TRUE(body("Rock").isDead);
    EXPECT_EQ(mission->EnimiesKilledThisLevel, 0);
    EXPECT_EQ(playerUtilityStore::GetTotalNoOfEnimiesKilled(), 0);
    EXPECT_EQ(tally->Score, 10);
}

TEST_F(Bodies, OnLevelNineEveryTargetDeathMakesTheBomberRunOncePerBody) {
    // Level 8 is the control: the same bodies and the same bomber, but no run and no link to it.
    for (const int level_number : {9, 8}) {
        SCOPED_TRACE("level " + std::to_string(level_number));
        load(
            [](engine::Scene& scene) {
                add_body(scene, "Friend1", {"Enemy", 10, 1});
                add_body(scene, "Friend2", {"Enemy", 10, 1});
                scene.create_object("Bomber").add_component<FakeBomber>();
            },
            level_number);
        const auto& bomber = *world.find("Bomber")->get_component<FakeBomber>();
        body("Friend1").ApplyDamage(10, Vec3(0.0f), 0.0f, 0);
        // Hits a body that is already dead, which must not send the bomber running again.
        body("Friend1").ApplyDamage(10, Vec3(0.0f), 0.0f, 0);
        body("Friend2").ApplyDamage(20, Vec3(0.0f), 0.0f, 0);
        // Two runs on level 9, one for each body, although three hits were made.
        EXPECT_EQ(bomber.runs, level_number == 9 ? 2 : 0);
        EXPECT_EQ(body("Friend1")._sucidebomberManager.get() == &bomber, level_number == 9);
    }
}

TEST_F(Bodies, AWoundedDinosaurAttacksOrRunsAndTheHealthBarFollows) {
    for (const bool attack : {true, false}) {
        SCOPED_TRACE(attack ? "attacks" : "runs");
        load([&](engine::Scene& scene) {
            DamageManager& dino = add_body(scene, "Dino", {"Enemy", 100, 1});
            // Decides the mode a wound passes on: 5 when set, 3 when not.
            dino.isAttack = attack;
            // Sits on the same object as the DamageManager and receives its alerts through the
            // hook.
            dino.object().add_component<FakeDino>();
            Object& bar = scene.create_object("HealthBar", &dino.object());
            auto& canvas = bar.add_component<healthCanvas>();
            canvas.health = bar.add_component<engine::Image>();
            dino._healthCanvas = canvas;
        });
        DamageManager& dino = body("Dino");
        const auto& fake = *dino.object().get_component<FakeDino>();
        const auto& bar = *world.find("HealthBar")->get_component<engine::Image>();
        dino.ApplyDamage(25, Vec3(0.0f), 10.0f, 0);
        EXPECT_EQ(fake.modes, std::vector<std::int32_t>{attack ? 5 : 3});
        // The bar shows the share of points left: (100 - 25) / 100 = 0.75, and after another 75 it
        // is empty.
        EXPECT_FLOAT_EQ(bar.fill_amount(), 0.75f);
        dino.ApplyDamage(75, Vec3(0.0f), 10.0f, 0);  // a fatal hit alerts no one
        EXPECT_EQ(fake.modes.size(), 1u);
        EXPECT_FLOAT_EQ(bar.fill_amount(), 0.0f);
    }
}

// Without a zone argument the points drop inside the call, but isDead, the kill and the score wait
// for a frame. The score is the plain 10, with no fivefold bonus.
TEST_F(Bodies, ThePlainFormLeavesTheDeathToTheNextFrame) {
    load([](engine::Scene& scene) { add_body(scene, "Raptor", {"Enemy", 40, 3}); });
    DamageManager& raptor = body("Raptor");
    raptor.ApplyDamage(40, Vec3(0.0f), 0.0f);
    EXPECT_EQ(raptor.hp, 0);
    EXPECT_FALSE(raptor.isDead);
    EXPECT_EQ(mission->EnimiesKilledThisLevel, 0);
    runner.frame();
    EXPECT_TRUE(raptor.isDead);
    EXPECT_EQ(mission->EnimiesKilledThisLevel, 1);
    EXPECT_EQ(tally->Score, 10);
}

TEST_F(Bodies, CopyTransformsRecurseCopiesThePoseOfNamesakesOnly) {
    load([](engine::Scene& scene) {
        Object& live = scene.create_object("Live");
        live.transform().set_position({1.0f, 2.0f, 3.0f});
        Object& live_leg = scene.create_object("Leg", &live);
        live_leg.transform().set_local_position({0.0f, -1.0f, 0.0f});
        // The turned leg makes the foot's world position depend on rotation as well, so copying
        // positions alone would leave the foot in the wrong place.
        live_leg.transform().set_local_euler_angles({30.0f, 0.0f, 0.0f});
        scene.create_object("Foot", &live_leg).transform().set_local_position({0.0f, -1.0f, 0.5f});

        Object& dead = scene.create_object("Dead");
        Object& dead_leg = scene.create_object("Leg", &dead);
        scene.create_object("Foot", &dead_leg);
        // Has no namesake in the live tree, so its local offset must survive the copy.
        scene.create_object("Tail", &dead).transform().set_local_position({0.0f, 0.0f, -2.0f});
        // There just to have a DamageManager to call; its own pose plays no part.
        scene.create_object("Body").add_component<DamageManager>();
    });
    Object& live = *world.find("Live");
    Object& dead = *world.find("Dead");
    // The source is given as a transform and the target as an object; the target's root takes the
    // source's pose too.
    body("Body").CopyTransformsRecurse(live.transform(), dead);
    const auto near = [](Vec3 a, Vec3 b) { return engine::math::distance(a, b) < 1e-4f; };
    EXPECT_TRUE(near(dead.transform().position(), {1.0f, 2.0f, 3.0f}));
    const engine::Transform& live_foot = *live.transform().find("Leg/Foot");
    const engine::Transform& dead_foot = *dead.transform().find("Leg/Foot");
    EXPECT_TRUE(near(dead_foot.position(), live_foot.position()));
    EXPECT_LT(engine::math::angle(dead_foot.rotation(), live_foot.rotation()), 1e-2f);
    // The root moved to (1, 2, 3) and the tail kept its offset of -2 along z, giving (1, 2, 1).
    EXPECT_TRUE(near(dead.transform().find("Tail")->position(), Vec3(1.0f, 2.0f, 1.0f)));
}

// --- the score tally ---------------------------------------------------------------

TEST_F(Bodies, TheScoreMultiplierAndDistanceBonusFollowTheDistance) {
    // The multiplier is 1 up to 500, 2 up to 1000, 5 up to 1500 and 10 beyond, each limit
    // belonging to the lower band. At 1000 that is 2 x 5 x 101 = 1010, at 1000.5 it is 5 x 5 x 101
    // = 2525.
    struct Case {
        float distance;
        int points;
    };
    // Score 5: multiplier x 5 x (floor(distance / 10) + 1).
    for (const Case c : {Case{600.0f, 610}, Case{500.0f, 255}, Case{1000.0f, 1010}, Case{1000.5f, 2525},
                         Case{1500.0f, 3775}, Case{1501.0f, 7550}, Case{9.9f, 5}}) {
        SCOPED_TRACE("distance " + std::to_string(c.distance));
        // A fresh tally for each distance, so the total equals the points of the single kill.
        load();
        tally->AddScore(5, c.distance);
        EXPECT_EQ(tally->scorePlus, c.points);
        EXPECT_EQ(tally->Score, c.points);
    }
}

TEST_F(Bodies, TheTallyShowsTheLatestKillForThreeSecondsAndKeepsTheBestDistance) {
    load();
    tally->AddScore(5, 600.0f);
    // 1 x (floor(12) + 1) = 13 points. The shorter distance replaces the latest one but not the
    // best.
    tally->AddScore(1, 120.0f);
    EXPECT_EQ(tally->Score, 610 + 13);
    EXPECT_FLOAT_EQ(tally->BestDistance, 600.0f);
    EXPECT_FLOAT_EQ(tally->lastestDistance, 120.0f);
    // The labels are recorded while a frame is drawn, so there is nothing to read before this.
    runner.frame();
    const auto texts = [&] {
        std::vector<std::string> out;
        for (const auto& label : world.system<engine::UiSystem>()->last_labels()) out.push_back(label.text);
        return out;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"SCORE 623", "BEST 600 M.", "120 M.\n+13"}));
    const auto& labels = world.system<engine::UiSystem>()->last_labels();
    EXPECT_FLOAT_EQ(labels[0].style.font_size, 35.0f);
    // A 300 by 100 box centred on (640, 360), the middle of a 1280 by 720 screen.
    EXPECT_EQ(labels[2].rect, (engine::Rect{640.0f - 150.0f, 360.0f - 50.0f, 300.0f, 100.0f}));
    EXPECT_TRUE(tally->showdistance);
    // Just past three seconds: the third label goes, while score and best distance stay.
    runner.run_seconds(3.1);
    EXPECT_FALSE(tally->showdistance);
    EXPECT_EQ(texts(), (std::vector<std::string>{"SCORE 623", "BEST 600 M."}));
}

// --- in the real level ------------------------------------------------------------------

struct LevelBodies : test::LevelFixture {
    // Fires a bullet of the rifles' template from `from` at `at`.
    void shoot(Vec3 from, Vec3 at) {
        // The template is built and a copy of it is launched, turned from one point towards the
        // other; the two points must differ or there is no direction to face.
        engine::Handle<Object> bullet = game::build_bullet_template(world);
        world.instantiate(*bullet, from, engine::math::look_rotation(at - from));
    }
    // The body's own capsule, in the world.
    static Vec3 body_centre(Object& animal) {
        // The capsule's centre is local to the zone's object, so it goes through that transform to
        // give a point in the world to aim at.
        auto* zone = animal.get_component_in_children<Hit_Body>();
        const auto* capsule = zone->object().get_component<engine::CapsuleCollider>();
        return zone->transform().transform_point(capsule->center);
    }
};

TEST_F(LevelBodies, KillingTheTargetReportsTheKillAndTheLifetimeTotalAndCompletesTheMission) {
    playerUtilityStore::SetTotalNoOfEnimiesKilled(4);
    load_level(1);
    const game::Animal& raptor = game::level_row(1).animals[0];
    // Guards the table's order: the rest makes sense only if the first animal of level 1 is a
    // target.
    ASSERT_TRUE(raptor.target);
    Object& animal = game::build_target_body(world.scene(), nullptr, raptor, {0.0f, 0.0f, 80.0f});
    runner.frame();
    EXPECT_EQ(animal.tag(), "Enemy");

    engine::LogCapture log;
    shoot({0.0f, 2.0f, 0.0f}, body_centre(animal));
    // The bullet needs time to fly, so the kill is awaited for up to two seconds of play.
    ASSERT_GT(seconds_until([&] { return mission->EnimiesKilledThisLevel == 1; }, 2.0), 0.0);
    EXPECT_EQ(playerUtilityStore::GetTotalNoOfEnimiesKilled(), 5);
    EXPECT_TRUE(log.contains("This much killed : 5"));
    EXPECT_TRUE(animal.get_component<DamageManager>()->isDead);
    // Timed from the kill, the panel should come about two seconds later; four is merely the limit
    // of the wait.
    const double took = seconds_until([&] { return active(game::names::level_complete_panel); }, 4.0);
    EXPECT_NEAR(took, 2.0, 0.1);
}

TEST_F(LevelBodies, KillingAWrongDinosaurFailsTheMissionWithItsReason) {
    load_level(1);
    const game::Animal& wrong = game::level_row(1).animals[1];
    ASSERT_FALSE(wrong.target);
    Object& animal = game::build_target_body(world.scene(), nullptr, wrong, {-20.0f, 0.0f, 60.0f});
    runner.frame();
    // A wrong animal carries this tag in place of "Enemy", and its death fails the mission.
    EXPECT_EQ(animal.tag(), "pedestrian");

    shoot({0.0f, 2.0f, 0.0f}, body_centre(animal));
    ASSERT_GT(seconds_until([&] { return active(game::names::level_failed_panel); }, 2.0), 0.0);
    const auto* reason = world.find(game::names::fail_reason_text)->get_component<engine::Text>();
    EXPECT_EQ(reason->text, "You Killed The Wrong Dinosaur");
    EXPECT_TRUE(reason->enabled());
    // The wrong kill must not count towards the target number either.
    EXPECT_EQ(mission->EnimiesKilledThisLevel, 0);
    EXPECT_FALSE(active(game::names::level_complete_panel));
}

}  // namespace
