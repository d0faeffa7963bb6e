// The bullet: the preset notifications of a shot and their order, the hit
// rays (ordering by distance, the launch cone, ignored tags, one hit per
// collider, the hit limit, destroyer tags), the first ray at launch, homing
// onto the predicted target, plain hits and their messages, wind, and the
// debug line of a ray.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runner/headless_runner.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Hit_Body.h"
#include "game/actors/Hit_Head.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_ActionPreset.h"
#include "game/bullet/AS_Bullet.h"
#include "game/bullet/AS_Environment.h"
#include "game/bullet/AS_SniperManager.h"
#include "game/mission/LevelManager.h"
#include "game/mission/gunCustom.h"
#include "game/scenes/bullet_template.h"
#include "game/scenes/game_world.h"
#include "game/scenes/level_table.h"

namespace {

using engine::Object;
using engine::Vec3;

// One stage of a shot as it arrived. The target stays null for the two stages that name no zone,
// Shoot and OnBulletDestroy, and the time stays 0 for Shoot, which is recorded without reading the
// clock. The target is a plain address into the loaded scene, so it must not be followed after
// another load().
struct Note {
    std::string what;
    const AS_BulletHiter* target = nullptr;
    double time = 0.0;
};

// Records every notification the bullet sends, with the game time it came at.
class RecordingPreset : public AS_ActionPreset {
    ENGINE_COMPONENT(RecordingPreset)
public:
    std::vector<Note> notes;

    void Shoot(engine::Object& /*bullet*/) override { notes.push_back({"Shoot"}); }
    void FirstDetected(AS_Bullet&, AS_BulletHiter& target, Vec3) override { note("FirstDetected", target); }
    void TargetDetected(AS_Bullet&, AS_BulletHiter& target, Vec3) override { note("TargetDetected", target); }
    void TargetHited(AS_Bullet&, AS_BulletHiter& target, Vec3) override { note("TargetHited", target); }
    void OnBulletDestroy() override { notes.push_back({"OnBulletDestroy", nullptr, clock().time()}); }

    // Reduces the notes to their stage names, so a test can compare the whole sequence at once; a
    // missing, repeated or misplaced stage then fails the same comparison.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Note& n : notes) out.push_back(n.what);
        return out;
    }
    int count(const std::string& what) const {
        int n = 0;
        for (const Note& note : notes) n += note.what == what ? 1 : 0;
        return n;
    }

private:
    // The three stages that name a zone come through here. Each note takes the clock at the moment
    // of the call, which lets a test show that two hits fell in the same step.
    void note(const char* what, AS_BulletHiter& target) { notes.push_back({what, &target, clock().time()}); }
};

// Records the named messages that reach its object.
class MessageRecorder : public engine::Component {
    ENGINE_COMPONENT(MessageRecorder)
public:
    std::vector<std::string> received;
    float damage = 0.0f;

    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a message
    // whose argument is not exactly a float is still listed by name and leaves the damage as it
    // was.
    bool on_message(std::string_view name, const std::any& argument) override {
        received.emplace_back(name);
        if (const auto* f = std::any_cast<float>(&argument)) damage = *f;
        return false;
    }
};

// A shooting range along +Z: a mission controller that never runs, an action
// camera with the recording preset in both slots (so every shot gets it), and
// a bullet template with its physics body. One physics step per frame.
struct Range : ::testing::Test {
    // Declared before the runner because members are built in this order and the runner is given
    // the world when it is constructed.
    engine::World world;
    engine::HeadlessRunner runner{world, 0.02f};
    engine::Handle<Object> bullet_template;
    engine::Handle<RecordingPreset> preset;
    // The latest bullet fired. The handle turns false once the object is removed, which is how a
    // test tells that a bullet is gone; check it before following it late in a flight.
    engine::Handle<Object> bullet;

    // The template is made once per test, outside the scene, so it outlives the load() calls of a
    // test that loops over cases. Without gravity the default shot flies straight along its launch
    // line, and a test that needs the fall turns it on.
    Range() {
        game::prepare_world(world);
        Object& t = world.templates().create_object("AS_Bullet");
        t.add_component<engine::Rigidbody>().use_gravity = false;
        t.add_component<AS_Bullet>();
        bullet_template = t;
    }

    // Edits the template and not a bullet in flight, so changes belong before fire(). They last
    // into the next case of a loop, which is why looping tests set both values of a switch and not
    // just the unusual one.
    AS_Bullet& shot_settings() { return *bullet_template->get_component<AS_Bullet>(); }
    void use_gravity(bool on) { bullet_template->get_component<engine::Rigidbody>()->use_gravity = on; }

    // Replaces the scene with a new range and then adds the test's own zones through the callback.
    // Hit points and notes start afresh with each call. With no camera there is no preset to
    // notify, and the preset handle is not assigned.
    void load(const std::function<void(engine::Scene&)>& build, bool with_camera = true) {
        world.load_scene_now("Range", [&](engine::Scene& scene) {
            Object& managers = scene.create_object("Managers");
            auto& mission = managers.add_component<gunCustom>();
            mission.set_enabled(false);
            // Ten kills are wanted and the bodies have hit points to spare, so no shot here
            // completes the mission.
            mission._f_NoOfEnimiesToKillThisLevel = 10.0f;
            if (with_camera) {
                Object& recorder = scene.create_object("Preset");
                auto& p = recorder.add_component<RecordingPreset>();
                preset = p;
                Object& camera = scene.create_object("ActionCamera");
                camera.add_component<engine::Camera>().set_enabled(false);
                auto& action = camera.add_component<AS_ActionCamera>();
                action.ActionPresets = {preset, preset};
            }
            build(scene);
        });
        // The new scene is stepped once before a test can fire into it.
        runner.frame();
    }

    // Fires one bullet from `from` along `direction`; its launch comes with the next frame.
    void fire(Vec3 from = Vec3(0.0f), Vec3 direction = engine::math::forward) {
        // Creation alone already sends Shoot to the preset; the launch and its first rays wait for
        // the next frame. Code that needs the bullet's launch velocity in place has to run a frame
        // first.
        bullet = world.instantiate(*bullet_template, from, engine::math::look_rotation(direction));
    }
    engine::Rigidbody& bullet_body() { return *bullet->get_component<engine::Rigidbody>(); }
    // Gives an empty list where there is no preset, so it can be called after a load without a
    // camera.
    std::vector<std::string> notes() const { return preset ? preset->names() : std::vector<std::string>{}; }
};

// A body that many zones can share, with hit points to spare.
DamageManager& add_body(engine::Scene& scene, const char* name, int hp = 1000) {
    auto& body = scene.create_object(name).add_component<DamageManager>();
    body.hp = hp;
    // Made before any zone, so it is child 0 of the body and the first zone added is child 1. The
    // tests that look up a zone with child(1) rely on this order.
    body.deadbody.emplace_back(scene.create_object("Dead", &body.object()));
    return body;
}

// A zone whose capsule lies across the +Z line (along X) at `at`.
template <class Zone>
Zone& add_zone(DamageManager& body, const char* name, Vec3 at, float radius = 0.5f, int capsule_axis = 0) {
    // The zone is a child of the body and also points to it through damageManage, so a hit on any
    // of several zones is taken from the same hit points.
    Object& o = body.object().scene().create_object(name, &body.object());
    o.transform().set_position(at);
    auto& zone = o.add_component<Zone>();
    zone.damageManage = body;
    // Some zones may already own a capsule once their component is added, so one is added just
    // where none is found, and the existing one is resized otherwise.
    if (!o.get_component<engine::CapsuleCollider>()) o.add_component<engine::CapsuleCollider>();
    auto& capsule = *o.get_component<engine::CapsuleCollider>();
    capsule.radius = radius;
    // An upright capsule (axis 1) is 8 high and reaches about 4 below its centre, enough for a
    // falling bullet. At 790 m/s a 300 m flight lasts 0.38 s and drops about 0.7 m, which would
    // pass under a lying capsule of radius 0.5.
    capsule.height = capsule_axis == 1 ? 8.0f : 4.0f;
    capsule.direction = capsule_axis;
    return zone;
}

// Looks the body up by name at each call, so it reads the current scene. The body must exist: a
// missing name is not handled.
int hp_of(engine::World& world, const char* body) { return world.find(body)->get_component<DamageManager>()->hp; }

// --- notifications ------------------------------------------------------------------

TEST_F(Range, AFollowedShotTellsItsPresetEachStageInOrderAndIsRemovedAfterItEnds) {
    use_gravity(true);
    load([](engine::Scene& scene) {
        add_zone<Hit_Body>(add_body(scene, "Raptor"), "Body", {0.0f, 0.0f, 200.0f}, 0.5f, 1);
    });
    fire();
    ASSERT_EQ(notes(), std::vector<std::string>{"Shoot"});  // at creation, before the launch
    // A hundred frames of 0.02 s give the shot two seconds of game time, far more than 200 m
    // needs, so a flight that never ends stops the wait instead of hanging the test.
    runner.run_until([&] { return preset->count("OnBulletDestroy") > 0; }, 100);
    EXPECT_EQ(notes(), (std::vector<std::string>{"Shoot", "FirstDetected", "TargetDetected", "TargetHited",
                                                 "OnBulletDestroy"}));
    const AS_BulletHiter* zone = world.find("Raptor")->transform().child(1).object().get_component<AS_BulletHiter>();
    // Skips the first and last notes, Shoot and OnBulletDestroy, which carry no zone. With five
    // notes this checks 1, 2 and 3, and all of them must name the same zone.
    for (std::size_t i = 1; i + 1 < preset->notes.size(); ++i) EXPECT_EQ(preset->notes[i].target, zone);
    EXPECT_EQ(hp_of(world, "Raptor"), 999);

    // The end of the flight and the removal of the object are separate: the bullet is still there
    // 1.9 s after the ending and gone by 2.1 s. The removal must not send OnBulletDestroy a second
    // time.
    runner.run_seconds(1.9);
    EXPECT_TRUE(static_cast<bool>(bullet));
    runner.run_seconds(0.2);
    EXPECT_FALSE(static_cast<bool>(bullet));
    EXPECT_EQ(preset->count("OnBulletDestroy"), 1);
}

TEST_F(Range, ATargetWithinTwentyUnitsIsHitByTheFirstRayAndNeitherDetectedNorAnnounced) {
    use_gravity(true);
    load([](engine::Scene& scene) {
        add_zone<Hit_Body>(add_body(scene, "Raptor"), "Body", {0.0f, 0.0f, 15.0f});
        add_zone<Hit_Body>(add_body(scene, "Far"), "Body", {0.0f, 0.0f, 60.0f});
    });
    fire();
    // Twenty frames at 15.8 m each would carry the bullet some 316 m, well past the far body at
    // 60. Its untouched hit points therefore show that the near hit ended the flight, not that the
    // bullet had yet to arrive.
    runner.run_frames(20);
    EXPECT_EQ(notes(), (std::vector<std::string>{"Shoot", "OnBulletDestroy"}));
    EXPECT_EQ(hp_of(world, "Raptor"), 999);
    EXPECT_EQ(hp_of(world, "Far"), 1000);
}

TEST_F(Range, WithoutAnActionCameraTheBulletStillHits) {
    load([](engine::Scene& scene) { add_zone<Hit_Body>(add_body(scene, "Raptor"), "Body", {0.0f, 0.0f, 80.0f}); },
         false);
    fire();
    runner.run_frames(20);
    EXPECT_EQ(hp_of(world, "Raptor"), 999);
}

// --- hit rays -------------------------------------------------------------------------

TEST_F(Range, AHeadInFrontOfTheBodyOnOneStretchIsHitFirstAndBothInTheSameStep) {
    // The physics scene returns a ray's hits in no particular order; build the zones both ways round.
    for (const bool head_built_first : {true, false}) {
        SCOPED_TRACE(head_built_first ? "head built first" : "body built first");
        // The zones are 3 m apart, less than the 15.8 m the bullet covers in one step, so a single
        // ray can cross both of them.
        load([&](engine::Scene& scene) {
            DamageManager& dino = add_body(scene, "Dino");
            if (head_built_first) add_zone<Hit_Head>(dino, "Head", {0.0f, 0.0f, 100.0f});
            add_zone<Hit_Body>(dino, "Body", {0.0f, 0.0f, 103.0f});
            if (!head_built_first) add_zone<Hit_Head>(dino, "Head", {0.0f, 0.0f, 100.0f});
        });
        // Made anew in each round, after the scene is loaded, so the line order checked below
        // comes from this shot alone.
        engine::LogCapture log;
        fire();
        runner.run_until([&] { return preset->count("OnBulletDestroy") > 0; }, 100);
        ASSERT_EQ(preset->count("TargetHited"), 2);
        std::vector<const Note*> hits;
        for (const Note& n : preset->notes)
            if (n.what == "TargetHited") hits.push_back(&n);
        EXPECT_NE(dynamic_cast<const Hit_Head*>(hits[0]->target), nullptr);
        EXPECT_NE(dynamic_cast<const Hit_Body*>(hits[1]->target), nullptr);
        // Equal times show that both hits came from one step, so their order is decided by
        // distance along the ray and not by the bullet reaching them in different frames.
        EXPECT_DOUBLE_EQ(hits[0]->time, hits[1]->time);
        // The head costs 30 points and the body 1, both from the shared hit points: 1000 becomes
        // 969.
        EXPECT_EQ(hp_of(world, "Dino"), 1000 - 30 - 1);
        EXPECT_EQ(preset->count("OnBulletDestroy"), 1);

        const auto& lines = log.lines();
        // Gives the first line with exactly this text, or the end of the log if there is none; two
        // results can be compared to see which line was written earlier.
        const auto at = [&](const std::string& text) {
            return std::find_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) { return l.text == text; });
        };
        ASSERT_NE(at("is per laga hai : Head"), lines.end());
        EXPECT_LT(at("is per laga hai : Head"), at("is per laga hai : Body"));
    }
}

TEST_F(Range, APlayerColliderIsNeitherHitNorDetected) {
    load([](engine::Scene& scene) {
        DamageManager& player = add_body(scene, "Player");
        add_zone<Hit_Body>(player, "Body", {0.0f, 0.0f, 30.0f}, 0.5f, 1).object().set_tag("Player");
        add_zone<Hit_Body>(add_body(scene, "Raptor"), "Body", {0.0f, 0.0f, 90.0f}, 0.5f, 1);
    });
    // Both zones are looked up before the shot, while the bodies are known to be as they were
    // built; child 0 is the dead body, child 1 the zone.
    const auto* player_zone = world.find("Player")->transform().child(1).object().get_component<AS_BulletHiter>();
    const auto* raptor_zone = world.find("Raptor")->transform().child(1).object().get_component<AS_BulletHiter>();
    fire();
    runner.run_until([&] { return preset->count("OnBulletDestroy") > 0; }, 100);
    EXPECT_EQ(hp_of(world, "Player"), 1000);
    EXPECT_EQ(hp_of(world, "Raptor"), 999);
    EXPECT_EQ(notes(), (std::vector<std::string>{"Shoot", "FirstDetected", "TargetDetected", "TargetHited",
                                                 "OnBulletDestroy"}));
    for (const Note& n : preset->notes) {
        if (n.target) {
            EXPECT_EQ(n.target, raptor_zone) << n.what;
        }
    }
    // Two failed lookups would both be null and so equal; this shows that the comparison above
    // could tell the player's zone from the raptor's.
    EXPECT_NE(player_zone, raptor_zone);
}

TEST_F(Range, HitsBehindTheLaunchPointOrMoreThanSixtyDegreesOffTheLaunchLineAreIgnored) {
    struct Case {
        const char* name;
        Vec3 zone;
        bool redirect;  // send the bullet straight through the zone after the launch
        bool hit;
    };
    const float d = 10.0f;
    // A point ten units from the muzzle, turned from the +Z launch line toward +X. 45 degrees
    // gives about (7.07, 0, 7.07), inside the sixty-degree cone; 75 gives about (9.66, 0, 2.59),
    // outside it.
    const auto at = [&](float degrees) {
        const float r = degrees * engine::math::deg_to_rad;
        return Vec3(d * std::sin(r), 0.0f, d * std::cos(r));
    };
    for (const Case c : {Case{"45 degrees off", at(45.0f), true, true}, Case{"75 degrees off", at(75.0f), true, false},
                         Case{"straight behind", at(180.0f), true, false},
                         Case{"just behind the muzzle", {0.0f, 0.0f, -1.0f}, false, false}}) {
        SCOPED_TRACE(c.name);
        // A redirected bullet is launched at zero speed, so it stays at the muzzle while its
        // launch line is still taken as +Z. It can then be sent at a zone well off that line.
        shot_settings().MuzzleVelocity = c.redirect ? 0.0f : 200.0f;
        shot_settings().DestroyWhenHit = false;
        load([&](engine::Scene& scene) { add_zone<Hit_Body>(add_body(scene, "Zone"), "Body", c.zone, 0.5f, 1); });
        fire();
        runner.frame();
        // Has to follow the launch frame, since the launch sets the bullet's own velocity. At 50
        // units per second it moves 1 unit a frame, so thirty frames take it through the zone at
        // 10 and well beyond.
        if (c.redirect) bullet_body().set_velocity(engine::math::normalized(c.zone) * 50.0f);
        runner.run_frames(30);
        EXPECT_EQ(hp_of(world, "Zone"), c.hit ? 999 : 1000);
    }
}

TEST_F(Range, EachColliderIsHitOncePerBulletEvenWhenTheBulletComesBackThroughIt) {
    shot_settings().MuzzleVelocity = 100.0f;
    shot_settings().DestroyWhenHit = false;
    load([](engine::Scene& scene) { add_zone<Hit_Body>(add_body(scene, "Raptor"), "Body", {0.0f, 0.0f, 30.0f}); });
    fire();
    // The bullet moves 2 m a frame, so it has left the zone at 30 behind when it passes 45. The
    // shot must not end on the hit, or there would be nothing to send back.
    ASSERT_TRUE(runner.run_until([&] { return bullet->transform().position().z > 45.0f; }, 100));
    EXPECT_EQ(hp_of(world, "Raptor"), 999);
    // The return trip from 45 to 15 crosses the zone again. The zone is still ahead of the launch
    // point, so it is the memory of the earlier hit, not the launch cone, that keeps the count at
    // one.
    bullet_body().set_velocity({0.0f, 0.0f, -100.0f});
    ASSERT_TRUE(runner.run_until([&] { return bullet->transform().position().z < 15.0f; }, 100));
    EXPECT_EQ(hp_of(world, "Raptor"), 999);
    EXPECT_EQ(preset->count("TargetHited"), 1);
}

TEST_F(Range, OneRayProcessesEveryNewColliderUpToTheHitLimitAndADestroyerTagEndsTheFlight) {
    struct Case {
        const char* name;
        bool destroy_when_hit;
        int hit_count_max;
        std::vector<float> zones;
        std::vector<const char*> tags;
        std::vector<int> hits;
        bool ended;
    };
    // Spheres of influence 0.6 wide at 0.8 spacing leave gaps of 0.2, so the five are separate
    // hits, and the whole row from 99.7 to 103.5 fits within one step.
    const std::vector<float> row{100.0f, 100.8f, 101.6f, 102.4f, 103.2f};
    const std::vector<const char*> plain(5, "Untagged");
    // Steps of 15.8 m at this speed: the ray that reaches the row spans all of it.
    world.clock().set_fixed_delta_time(0.02f);
    // The expected hits show when the ending takes effect. The limit of three stops the ray
    // partway, while ending on the first hit still lets the same ray strike all five. A zone
    // tagged scene ends the flight although DestroyWhenHit is off, and the same pair untagged is
    // flown through.
    for (const Case& c : {Case{"limit of three", false, 3, row, plain, {1, 1, 1, 0, 0}, true},
                          Case{"ending on the first hit", true, 10, row, plain, {1, 1, 1, 1, 1}, true},
                          Case{"scene tag", false, 10, {60.0f, 150.0f}, {"scene", "Untagged"}, {1, 0}, true},
                          Case{"no scene tag", false, 10, {60.0f, 150.0f}, {"Untagged", "Untagged"}, {1, 1}, false}}) {
        SCOPED_TRACE(c.name);
        shot_settings().DestroyWhenHit = c.destroy_when_hit;
        shot_settings().HitCountMax = c.hit_count_max;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < c.zones.size(); ++i) names.push_back("Zone" + std::to_string(i));
        load([&](engine::Scene& scene) {
            for (std::size_t i = 0; i < c.zones.size(); ++i) {
                // Each zone has a body of its own, so the one point lost by a body tells exactly
                // which zone was struck.
                DamageManager& body = add_body(scene, names[i].c_str());
                add_zone<Hit_Body>(body, "Body", {0.0f, 0.0f, c.zones[i]}, 0.3f).object().set_tag(c.tags[i]);
            }
        });
        fire();
        runner.run_frames(30);
        for (std::size_t i = 0; i < c.zones.size(); ++i)
            EXPECT_EQ(1000 - hp_of(world, names[i].c_str()), c.hits[i]) << names[i];
        EXPECT_EQ(preset->count("OnBulletDestroy"), c.ended ? 1 : 0);
    }
}

// --- homing -----------------------------------------------------------------------------

TEST_F(Range, AHomingBulletReachesAPredictedTargetThatMovedAfterTheLaunch) {
    for (const bool homing : {true, false}) {
        SCOPED_TRACE(homing ? "homing" : "ballistic");
        use_gravity(true);
        shot_settings().Homing = homing;
        load([](engine::Scene& scene) {
            add_zone<Hit_Body>(add_body(scene, "Raptor"), "Body", {0.0f, 0.0f, 300.0f}, 0.5f, 1);
        });
        fire();
        // The launch frame is also when the path is predicted, so the target must still be in its
        // first place here. The count of one proves that the bullet already knows the zone before
        // it is moved.
        runner.frame();
        ASSERT_EQ(preset->count("FirstDetected"), 1);
        // Three units to the side is far outside the capsule's radius of 0.5, so a bullet that
        // keeps to its launch line misses by about 2.5. Just the one steered toward the moved zone
        // can hit it.
        world.find("Raptor")->transform().child(1).set_position({3.0f, 0.0f, 300.0f});
        runner.run_frames(40);
        EXPECT_EQ(hp_of(world, "Raptor"), homing ? 999 : 1000);
    }
}

TEST_F(Range, OnePredictionStepAnswersWhetherItToldThePresetOfAZoneItCrossed) {
    for (const bool with_camera : {true, false}) {
        SCOPED_TRACE(with_camera ? "with a preset" : "without one");
        load([](engine::Scene& scene) { add_zone<Hit_Body>(add_body(scene, "Raptor"), "Body", {0.0f, 0.0f, 10.0f}); },
             with_camera);
        fire();
        // No frame has run since fire(), so the bullet is not launched and has predicted nothing
        // by itself; the calls below are the sole source of FirstDetected.
        AS_Bullet& flight = *bullet->get_component<AS_Bullet>();
        // The capsule at 10 with radius 0.5 begins at 9.5. The piece from 8 to 9 stops short of
        // it, and the piece from 9 to 10 enters it. Without a preset even the crossing answers
        // false, as nobody was told.
        EXPECT_FALSE(flight.RayPrediction({0.0f, 0.0f, 8.0f}, {0.0f, 0.0f, 9.0f}, Vec3(0.0f), 0.0f));
        EXPECT_EQ(flight.RayPrediction({0.0f, 0.0f, 9.0f}, {0.0f, 0.0f, 10.0f}, Vec3(0.0f), 0.0f), with_camera);
        if (with_camera) {
            EXPECT_EQ(notes(), (std::vector<std::string>{"Shoot", "FirstDetected"}));
        }
    }
}

// The path is walked in long pieces, so one piece can cross two zones: the
// preset learns of the one the bullet reaches first, whichever the cast
// lists first (the far one is made first here).
TEST_F(Range, APredictionStepAcrossTwoZonesNamesTheNearerOne) {
    load([](engine::Scene& scene) {
        DamageManager& raptor = add_body(scene, "Raptor");
        add_zone<Hit_Body>(raptor, "Tail", {0.0f, 0.0f, 16.0f});
        add_zone<Hit_Body>(raptor, "Head", {0.0f, 0.0f, 11.0f});
    });
    fire();
    AS_Bullet& flight = *bullet->get_component<AS_Bullet>();
    // The piece from 0 to 25 meets the head's surface at 10.5 and the tail's at 15.5, and a single
    // notification has to come out of it.
    ASSERT_TRUE(flight.RayPrediction({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 25.0f}, Vec3(0.0f), 0.0f));
    ASSERT_EQ(preset->count("FirstDetected"), 1);
    EXPECT_EQ(&preset->notes.back().target->object(), world.find("Head"));
}

// --- plain hits ---------------------------------------------------------------------------

TEST_F(Range, APlainHitPushesTheBodySendsBothMessagesUpwardsAndSpawnsTheShortImpact) {
    shot_settings().ParticleHit = world.templates().create_object("Impact");
    // The bullet is given a recorder too, because one of the two messages of a hit goes to the
    // bullet and the other to what it struck.
    bullet_template->add_component<MessageRecorder>();
    load(
        [](engine::Scene& scene) {
            // The recorder sits on the parent while the collider is on the child, so ApplyDamage
            // is recorded here if it travels up from the struck object. The crate has no hit zone,
            // which makes this a plain hit.
            Object& stack = scene.create_object("Stack");
            stack.add_component<MessageRecorder>();
            Object& crate = scene.create_object("Crate", &stack);
            crate.transform().set_position({0.0f, 0.0f, 50.0f});
            crate.add_component<engine::BoxCollider>().size = {2.0f, 2.0f, 2.0f};
            crate.add_component<engine::Rigidbody>().use_gravity = false;
        },
        false);
    engine::LogCapture log;
    fire();
    // The hit gives the struck object this name, so finding it marks the moment of the hit. From
    // here on the crate has to be looked up by the new name.
    ASSERT_TRUE(runner.run_until([&] { return world.find("MujheGoliLagi") != nullptr; }, 20));
    EXPECT_TRUE(log.contains("is per laga hai : Crate"));
    EXPECT_FALSE(log.contains(engine::LogLevel::error, ""));
    const auto& stack = *world.find("Stack")->get_component<MessageRecorder>();
    EXPECT_EQ(stack.received, std::vector<std::string>{"ApplyDamage"});
    EXPECT_FLOAT_EQ(stack.damage, 10.0f);
    EXPECT_EQ(bullet->get_component<MessageRecorder>()->received, std::vector<std::string>{"DoHit"});
    Object* spawned = world.find("Impact(Clone)");
    ASSERT_NE(spawned, nullptr);
    // The crate's centre is at 50 and it is 2 deep, so its near face is at 49. The impact lies on
    // that face and looks back along -Z, out of the surface toward the shooter.
    EXPECT_NEAR(spawned->transform().position().z, 49.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(spawned->transform().forward(), Vec3(0.0f, 0.0f, -1.0f)), 1.0f, 1e-4f);
    runner.run_frames(2);
    EXPECT_EQ(world.find("Impact(Clone)"), nullptr);
    EXPECT_GT(world.find("MujheGoliLagi")->get_component<engine::Rigidbody>()->velocity().z, 0.0f);
}

TEST_F(Range, APlainHitHasTheMissionMeasureTheEnemiesFromLevelThreeOn) {
    shot_settings().ParticleHit = world.templates().create_object("Impact");
    for (const int level : {2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        load([&](engine::Scene& scene) {
            scene.create_object("LevelManager").add_component<LevelManager>()._i_CurrentLevelNo = level;
            // Has no collider, so the bullet cannot strike it; it stands ten units beside the
            // rock, at the same range, for the mission to measure.
            Object& enemy = scene.create_object("Enemy");
            enemy.set_tag("Enemy");
            enemy.transform().set_position({10.0f, 0.0f, 40.0f});
            Object& rock = scene.create_object("Rock");
            rock.transform().set_position({0.0f, 0.0f, 40.0f});
            rock.add_component<engine::BoxCollider>().size = {2.0f, 2.0f, 2.0f};
        }, false);
        engine::LogCapture log;
        fire();
        ASSERT_TRUE(runner.run_until([&] { return world.find("MujheGoliLagi") != nullptr; }, 20));
        // The measurement comes about a second after the hit: nothing is logged after 0.9 s, and
        // by 1.1 s level 3 has logged it once and level 2 not at all.
        runner.run_seconds(0.9);
        EXPECT_FALSE(log.contains("Distance b/w bullet and enemy is : "));
        runner.run_seconds(0.2);
        EXPECT_EQ(log.count("Distance b/w bullet and enemy is : 10"), level >= 3 ? 1u : 0u);
    }
}

// --- wind and the debug line ----------------------------------------------------------------

TEST_F(Range, TheRegisteredEnvironmentsWindPushesEveryBullet) {
    for (const bool windy : {true, false}) {
        SCOPED_TRACE(windy ? "with an environment" : "without one");
        load([&](engine::Scene& scene) {
            if (!windy) return;
            Object& sniper = scene.create_object("SniperKit");
            sniper.add_component<AS_Environment>().WindSpeed = {4.0f, 0.0f, 0.0f};
            sniper.add_component<AS_SniperManager>();
        });
        fire();
        runner.run_frames(25);
        EXPECT_EQ(bullet->get_component<AS_Bullet>()->WindSpeed, windy ? Vec3(4.0f, 0.0f, 0.0f) : Vec3(0.0f));
        // With gravity off the wind acts alone: 4 units per second squared over 25 frames of 0.02
        // s gives 2. One step adds 0.08, so the tolerance of 0.1 allows for a single step more or
        // less.
        EXPECT_NEAR(bullet_body().velocity().x, windy ? 2.0f : 0.0f, 0.1f);
    }
}

TEST_F(Range, EveryHitRayIsDrawnAsADebugLineThatFadesAfterTenSeconds) {
    Object& line = world.templates().create_object("Line");
    line.add_component<engine::MeshRenderer>();
    shot_settings().lineRenderer = line;
    shot_settings().LifeTime = 0.1f;
    // The range is empty, so the lines found below belong to rays that struck nothing.
    load([](engine::Scene&) {});
    fire();
    runner.frame();
    // The name carries the ray's length and direction. The launch frame draws two: the first ray
    // of 20 units and another of 2, each a flat strip of four vertices.
    Object* first = world.find("laser 20 direction (0, 0, 1)");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->get_component<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(first->get_component<engine::MeshRenderer>()->mesh->vertices.size(), 4u);
    EXPECT_NE(world.find("laser 2 direction (0, 0, 1)"), nullptr);
    runner.run_seconds(10.1);
    EXPECT_EQ(world.find("laser 20 direction (0, 0, 1)"), nullptr);
}

// --- the rifles' template ----------------------------------------------------------------

TEST(BulletTemplate, IsBuiltOnceAFallingBulletOfTheGamesDamageWithItsCameraRig) {
    engine::World world;
    game::prepare_world(world);
    const engine::Handle<Object> bullet = game::build_bullet_template(world);
    // A second call must hand back the same template and not build another.
    EXPECT_EQ(game::build_bullet_template(world), bullet);
    EXPECT_EQ(bullet->name(), "AS_Bullet 2 small");
    ASSERT_NE(bullet->get_component<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(bullet->get_component<engine::Rigidbody>()->use_gravity);
    const auto& flight = *bullet->get_component<AS_Bullet>();
    EXPECT_EQ(flight.Damage, game::bullet_damage);
    // Faster than a rifle bullet, and pulled harder by gravity and the wind,
    // so that it drops as a rifle bullet does over the same ground.
    const float compression = flight.MuzzleVelocity / 790.0f;
    EXPECT_GT(compression, 1.0f);
    EXPECT_NEAR(bullet->get_component<engine::Rigidbody>()->gravity_scale, compression * compression, 1e-3f);
    EXPECT_NEAR(flight.WindScale, compression * compression, 1e-3f);
    // The look-ahead ray outreaches one step of the slow-motion flight (the
    // bullet camera's 0.05 time scale), so it cannot step past a target.
    EXPECT_GT(flight.RunningRaylength, flight.MuzzleVelocity * world.clock().fixed_delta_time() * 0.05f);
    EXPECT_TRUE(static_cast<bool>(flight.ParticleHit));
    ASSERT_TRUE(static_cast<bool>(flight.CustomCamAnim));
    // The rig has to be a child of the template, so that each bullet made from it brings a rig of
    // its own.
    EXPECT_EQ(flight.CustomCamAnim->parent(), bullet.get());
}

}  // namespace
