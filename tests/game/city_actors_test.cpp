// The people of the city missions: the hidden criminal and the walkers on a
// small street, then every group kind built by the group table into the
// level scene, where their sequences play out against the mission
// controller: the police line's volleys, the gang's turns, the drug deal,
// the bombers and their bomb, the escape zone, and a civilian shot.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/wiring.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_system.h"
#include "engine/runner/headless_runner.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actors/DamageManager.h"
#include "game/actors/DrugDealerManager.h"
#include "game/actors/DrugPlayer.h"
#include "game/actors/Enemy.h"
#include "game/actors/EnemyGunfire.h"
#include "game/actors/EnemyPedestrain.h"
#include "game/actors/Explosions.h"
#include "game/actors/Hit_Body.h"
#include "game/actors/HumanDeath.h"
#include "game/actors/PoseStride.h"
#include "game/actors/ShootingManager.h"
#include "game/actors/SucideBomberManager.h"
#include "game/actors/WalkingAI.h"
#include "support/mission_ground.h"
#include "game/actors/bombBlaster.h"
#include "game/actors/lvl9.h"
#include "game/actors/lvlOneFailScript.h"
#include "game/actors/lvlSixScript.h"
#include "game/actors/policeScript.h"
#include "game/mission/LevelManager.h"
#include "game/mission/gunCustom.h"
#include "game/scenes/bullet_template.h"
#include "game/scenes/city_actor_groups.h"
#include "game/scenes/scene_names.h"
#include "support/level_fixture.h"

namespace {

using engine::Object;
using engine::Vec3;

// --- a small street -------------------------------------------------------------

// The mission's ground (support/mission_ground.h), where the people walk.
struct Street {
    // Declared first because the runner is built on it, and members are destroyed in reverse
    // order: the log and the runner go before the world they depend on.
    engine::World world;
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    engine::LogCapture log;
    gunCustom* mission = nullptr;
    // Points into the world, which owns the object. The constructor fills it in before calling the
    // test's setup, so setup can already hand it to a walker.
    Object* player = nullptr;

    // Builds the scene inside the load callback, in a fixed order: ground, player and mission
    // first, then the test's own actors. The setup function receives the half-built Street so that
    // it can read player and mission. No frame has run when the constructor returns.
    explicit Street(const std::function<void(engine::Scene&, Street&)>& setup) {
        world.add_system(std::make_unique<engine::PhysicsSystem>());
        world.load_scene_now("Street", [&](engine::Scene& scene) {
            const test::MissionGround ground = test::build_mission_ground(scene);
            player = ground.player;
            // Out along +x and 20 m up, well clear of the volumes, which the tests place along +z.
            // Seen from a walker at the origin facing +z, the player is 90 degrees to the right,
            // which the turning checks rely on.
            player->transform().set_position(Vec3(30.0f, 20.0f, 0.0f));
            mission = ground.mission;
            setup(scene, *this);
        });
    }
    // Gives every Street test one more check: an error-level line logged during its life fails it.
    // The body runs before the members are destroyed, so the log is still readable here, and what
    // is logged while the world is torn down is not looked at.
    ~Street() {
        for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::error) << line.text;
    }

    // A body standing on the ground at (x, z), facing +z, with the controller the walkers expect.
    static Object& body(engine::Scene& scene, const std::string& name, const char* tag, float x = 0.0f,
                        float z = 0.0f) {
        Object& o = scene.create_object(name);
        o.set_tag(tag);
        o.transform().set_position(Vec3(x, 0.0f, z));
        o.add_component<engine::AnimationController>();
        auto& capsule = o.add_component<engine::CharacterController>();
        capsule.height = 1.8f;
        capsule.radius = 0.35f;
        // Half of the 1.8 m height, so the capsule's foot is at the object's own origin and a body
        // placed at y 0 stands on the ground.
        capsule.center = Vec3(0.0f, 0.9f, 0.0f);
        return o;
    }
    // A plain trigger volume across the street at z, of any tag.
    static void volume(engine::Scene& scene, float z, const char* tag = "Untagged") {
        Object& o = scene.create_object("Volume");
        o.set_tag(tag);
        o.transform().set_position(Vec3(0.0f, 1.0f, z));
        // One metre deep, so it reaches 0.5 m either side of z. A body from body() touches it 0.85
        // m early, counting its 0.35 m radius: a volume at z 4 is entered at z 3.15, about 1.6 s
        // into a walk at 2 m/s.
        auto& box = o.add_component<engine::BoxCollider>();
        box.size = Vec3(6.0f, 3.0f, 1.0f);
        // A trigger reports the contact without blocking, so a walker goes through and can meet
        // the next volume.
        box.is_trigger = true;
    }
    // Returns a handle because the waypoint lists hold handles; the object itself stays with the
    // scene. A marker has no collider, so reaching it is not a contact, and only the volumes
    // advance a route.
    static engine::Handle<Object> marker(engine::Scene& scene, Vec3 at) {
        Object& o = scene.create_object("Waypoint");
        o.transform().set_position(at);
        return o;
    }
};

// For components whose object carries an AnimationController, as those made by Street::body do.
// The result is dereferenced unchecked, so don't use it on the bare objects some walker tests
// create.
engine::AnimationController& animator_of(const engine::Component& c) {
    return *c.object().get_component<engine::AnimationController>();
}

TEST(HiddenCriminal, WithAnyTagButEnemyItNeitherWalksNorSteersNorReactsNorAnswersAnAlert) {
    Street street([](engine::Scene& scene, Street& s) {
        Object& body = Street::body(scene, "Stroller", "pedestrian");
        auto& walker = body.add_component<EnemyPedestrain>();
        walker.speed = 2.0f;
        walker._playerMe = s.player;
        // The first waypoint lies to the side, so a walker that steered would show it as a change
        // of yaw, and one that walked would leave z 0. The second gives the index somewhere to go
        // if the volume were counted.
        walker.waypoint = {Street::marker(scene, Vec3(10.0f, 0.0f, 0.0f)), Street::marker(scene, Vec3(0.0f, 0.0f, 9.0f))};
        Street::volume(scene, 4.0f, "WayPoints");
    });
    auto& walker = *street.world.find_first<EnemyPedestrain>();
    Object& body = walker.object();
    street.runner.run_seconds(1.0);
    EXPECT_NEAR(body.transform().position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(body.transform().euler_angles().y, 0.0f, 1e-3f);
    // Its gravity bookkeeping runs whatever the tag.
    EXPECT_NEAR(walker.fallvelocity, -90.0f, 1.0f);
    EXPECT_FALSE(walker._animator);

    // Put straight into the WayPoints volume, since this body does not walk there by itself. The
    // index staying at 0 shows that the tag stops the contact from counting, not merely that the
    // contact was missed.
    body.transform().set_position(Vec3(0.0f, 0.0f, 4.0f));
    street.runner.run_seconds(0.5);
    EXPECT_EQ(walker.currentIndex, 0);
    walker.LookAtTheSniperAndShoot();
    // Longer than the roughly 2.5 s an Enemy-tagged walker takes from the alert to the shooting
    // pose, so a delayed reaction would have shown by now as well.
    street.runner.run_seconds(3.0);
    EXPECT_FALSE(animator_of(walker).get_bool("lookingAround"));
    EXPECT_FALSE(animator_of(walker).get_bool("idleshooting"));
    EXPECT_FALSE(street.log.contains("now i'm looking at sniper"));
    EXPECT_FALSE(street.mission->has_routine("DecreaseHealth"));
}

// An Enemy-tagged walker going +z at 2 m/s toward a waypoint far ahead,
// through plain volumes of no particular tag at z 4, 12 and 20 (entered
// about 1.6 s, 5.6 s and 9.6 s in): each one counts, the third closes the
// three-point loop, and each shows the idle pose for 3 s unless the walker
// is named "Human".
TEST(HiddenCriminal, BrushingAnyColliderAdvancesItsLoopAndStandsItIdleUnlessItIsNamedHuman) {
    for (const char* name : {"Criminal", "Human"}) {
        SCOPED_TRACE(name);
        const bool pauses = std::string(name) != "Human";
        Street street([&](engine::Scene& scene, Street& s) {
            Object& body = Street::body(scene, name, "Enemy");
            auto& walker = body.add_component<EnemyPedestrain>();
            walker.speed = 2.0f;
            walker.isGrounded = true;
            walker._playerMe = s.player;
            // Three separate markers at one spot: advancing the index leaves the heading
            // unchanged, so the walker goes on in a straight line and meets the volumes at
            // predictable times.
            for (int i = 0; i < 3; ++i) walker.waypoint.push_back(Street::marker(scene, Vec3(0.0f, 0.0f, 100.0f)));
            for (const float z : {4.0f, 12.0f, 20.0f}) Street::volume(scene, z);
        });
        auto& walker = *street.world.find_first<EnemyPedestrain>();
        auto& animator = animator_of(walker);
        // One frame runs before the running pose is set by hand. Its 1/60 s is outside the check
        // times below, which is why the final distance is worked out from 13 s plus one frame.
        street.runner.frame();
        animator.set_bool("forwardRun", true);
        struct Check {
            double at;
            int index;
            bool idle;
        };
        // Each sample falls inside or just after a 3 s pause. Entering at 1.6 s means idle until
        // about 4.6 s, so 2.6 s is idle and 4.9 s is not; 5.6 s and 9.6 s work the same way. The
        // third contact takes the index from 2 back to 0.
        const Check checks[] = {
            {1.3, 0, false}, {2.6, 1, pauses}, {4.9, 1, false}, {6.6, 2, pauses}, {10.6, 0, pauses}, {13.0, 0, false},
        };
        double now = 0.0;
        for (const Check& c : checks) {
            SCOPED_TRACE("at " + std::to_string(c.at));
            // The check times count from one common start, so the run covers just the difference
            // from the previous check: from 1.3 to 2.6 is another 1.3 s.
            street.runner.run_seconds(c.at - now);
            now = c.at;
            EXPECT_EQ(walker.currentIndex, c.index);
            EXPECT_EQ(animator.get_bool("idle"), c.idle);
            // The two poses are exact opposites here. For "Human" the idle pose is not shown at
            // any check, so the forwardRun set by hand has to stay on throughout.
            EXPECT_EQ(animator.get_bool("forwardRun"), !c.idle);
        }
        // The pose pauses; the walk never does.
        EXPECT_NEAR(walker.object().transform().position().z, 2.0f * (13.0f + 1.0f / 60.0f), 0.1f);
    }
}

TEST(HiddenCriminal, AlertedItTurnsALittleTowardTheSniperLooksAroundThenShoots) {
    Street street([](engine::Scene& scene, Street& s) {
        Object& body = Street::body(scene, "Criminal", "Enemy");
        auto& walker = body.add_component<EnemyPedestrain>();
        walker.isGrounded = true;
        // Standing still, with its one waypoint straight ahead, the walker gets no turn from its
        // route. The yaw measured below comes from the alert alone.
        walker.speed = 0.0f;
        walker._playerMe = s.player;  // along +x
        walker.waypoint = {Street::marker(scene, Vec3(0.0f, 0.0f, 50.0f))};
    });
    auto& walker = *street.world.find_first<EnemyPedestrain>();
    street.runner.frame();
    walker.LookAtTheSniperAndShoot();
    // One small step of the turn (frame time x 1.1 of the way), not the whole of it.
    const float yaw = walker.object().transform().euler_angles().y;
    // The full turn to the player is 90 degrees, and 1.1/60 of it is about 1.65 degrees. The
    // bounds leave room around that figure while ruling out both no turn and a snap to the target.
    EXPECT_GT(yaw, 0.5f);
    EXPECT_LT(yaw, 5.0f);
    EXPECT_TRUE(animator_of(walker).get_bool("lookingAround"));
    EXPECT_TRUE(street.log.contains("now i'm looking at sniper"));
    EXPECT_TRUE(street.mission->has_routine("DecreaseHealth"));
    // The two runs bracket the change of pose: not yet shooting 2.4 s after the alert, shooting at
    // 2.55 s. At that point the looking-around pose must have been switched off too, not left on
    // beside the new one.
    street.runner.run_seconds(2.4);
    EXPECT_FALSE(animator_of(walker).get_bool("idleshooting"));
    street.runner.run_seconds(0.15);
    EXPECT_TRUE(animator_of(walker).get_bool("idleshooting"));
    EXPECT_FALSE(animator_of(walker).get_bool("lookingAround"));
}

TEST(Walker, ClimbsOrDescendsTowardItsWaypointAndTurnsGradually) {
    struct Case {
        float height;
        int rises;  // +1, 0, -1
    };
    for (const Case c : {Case{10.0f, 1}, Case{0.0f, 0}, Case{-10.0f, -1}}) {
        SCOPED_TRACE("waypoint at height " + std::to_string(c.height));
        Street street([&](engine::Scene& scene, Street&) {
            Object& body = scene.create_object("Passer-by");
            body.transform().set_position(Vec3(0.0f, 0.0f, 0.0f));
            auto& walk = body.add_component<WalkingAI>();
            walk.speed = 2.0f;
            // The walker's body reference is its own object here, so the position read below is
            // that of the object carrying the script.
            walk.humanbody = body;
            walk.waypoint = {Street::marker(scene, Vec3(0.0f, c.height, 20.0f))};
        });
        auto& walk = *street.world.find_first<WalkingAI>();
        street.runner.run_seconds(2.0);
        const float y = walk.object().transform().position().y;
        if (c.rises == 0) {
            EXPECT_NEAR(y, 0.0f, 1e-3f);
        } else {
            // Multiplying by the sign lets one check serve both directions: for the low waypoint a
            // y of -0.6 times -1 gives 0.6, which passes, while a climb would give a negative
            // number and fail.
            EXPECT_GT(y * static_cast<float>(c.rises), 0.5f);
        }
    }
    // A waypoint off to the right: one frame turns it by frame time x 1.1 of the way.
    Street street([](engine::Scene& scene, Street&) {
        auto& walk = scene.create_object("Passer-by").add_component<WalkingAI>();
        walk.waypoint = {Street::marker(scene, Vec3(20.0f, 0.0f, 0.0f))};
    });
    // Exactly one frame, because the turn is a fraction of what remains: 1.1/60 of 90 degrees is
    // 1.65 degrees now, and later frames would add smaller steps on top.
    street.runner.frame();
    EXPECT_NEAR(street.world.find("Passer-by")->transform().euler_angles().y, 90.0f * 1.1f / 60.0f, 0.2f);
}

TEST(Walker, AnyContactMovesItToTheNextPointAndTheLastLeadsBackToTheFirst) {
    Street street([](engine::Scene& scene, Street&) {
        Object& body = Street::body(scene, "Passer-by", "pedestrian");
        auto& walk = body.add_component<WalkingAI>();
        walk.speed = 2.0f;
        // Both points share one place far ahead, so moving from one to the other does not bend the
        // path away from the volumes.
        walk.waypoint = {Street::marker(scene, Vec3(0.0f, 0.0f, 100.0f)), Street::marker(scene, Vec3(0.0f, 0.0f, 100.0f))};
        for (const float z : {4.0f, 8.0f, 12.0f}) Street::volume(scene, z);
    });
    auto& walk = *street.world.find_first<WalkingAI>();
    // Starts with the initial index and then records each change, so the list shows the order and
    // the number of advances without depending on when they happen. A volume counted twice on the
    // way through would appear as extra entries.
    std::vector<int> indices{0};
    // Eight seconds at 2 m/s is 16 m, enough to pass the last volume at z 12.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        street.runner.frame();
        if (walk.currentIndex != indices.back()) indices.push_back(walk.currentIndex);
    }
    // Three contacts on a two-point route: to the second point, back to the first, and on to the
    // second again.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 0, 1}));
}

// The dealers' and the bombers' shared steering: a waypoint counts only
// once steering is on, for a body tagged Enemy, in a volume tagged
// WayPoints, and not within half a second of the last one counted.
TEST(RouteSteering, CountsWaypointVolumesOnlyWhenSteeringAnEnemyAndHalfASecondApart) {
    struct Case {
        const char* what;
        bool steering;
        const char* body_tag;
        const char* volume_tag;
        double gap;  // seconds between entering the two volumes
        int counted;
    };
    // The first row is the one where everything counts, and each later row changes one thing from
    // it. The gaps of 0.7 s and 0.3 s lie either side of the half second that must pass between
    // two counts.
    const Case cases[] = {
        {"both counted", true, "Enemy", "WayPoints", 0.7, 2},
        {"the second too soon", true, "Enemy", "WayPoints", 0.3, 1},
        {"steering off", false, "Enemy", "WayPoints", 0.7, 0},
        {"not an enemy", true, "pedestrian", "WayPoints", 0.7, 0},
        {"not waypoints", true, "Enemy", "Untagged", 0.7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Street street([&](engine::Scene& scene, Street&) {
            // Ten metres before the first volume, so nothing is touched until the test moves the
            // body itself.
            Object& body = Street::body(scene, "Dealer", c.body_tag, 0.0f, -10.0f);
            auto& route = body.add_component<DrugPlayer>();
            // This flag is what turns the steering on. In the mission the briefcase exchange sets
            // it; here it is set directly, so no meeting is needed.
            route._b_meatingDone = c.steering;
            // With three points, two counted contacts leave the index at 2. A two-point route
            // would wrap back to 0 and look the same as none counted.
            for (int i = 0; i < 3; ++i) route.waypoint.push_back(Street::marker(scene, Vec3(0.0f, 0.0f, 100.0f)));
            Street::volume(scene, 0.0f, c.volume_tag);
            Street::volume(scene, 5.0f, c.volume_tag);
        });
        auto& route = *street.world.find_first<DrugPlayer>();
        engine::Transform& body = route.object().transform();
        street.runner.frame();
        // Placed rather than walked into the volume, so the time between the two entries is the
        // row's gap and not a matter of walking speed. The volumes are 5 m apart, so the body
        // touches one at a time.
        body.set_position(Vec3(0.0f, 0.0f, 0.0f));
        street.runner.run_seconds(c.gap);
        body.set_position(Vec3(0.0f, 0.0f, 5.0f));
        street.runner.run_seconds(0.1);
        EXPECT_EQ(route.currentIndex, c.counted);
        // The line is logged once for each contact that counts, so a contact turned down by any of
        // the rules must leave no line either.
        EXPECT_EQ(street.log.count("Dealer this obj name"), static_cast<std::size_t>(c.counted));
        EXPECT_EQ(street.log.contains("1 its currenr index"), c.counted > 0);
    }
}

TEST(ScriptedVolumes, AVolumeScriptWithoutATriggerColliderIsReported) {
    Street street([](engine::Scene& scene, Street&) {
        scene.create_object("Goal").add_component<lvl9>();
        scene.create_object("Meeting").add_component<lvlSixScript>();
        scene.create_object("Escape").add_component<lvlOneFailScript>();
        // This one has a collider, but a solid one. It must be reported just like an object
        // without a collider, because the script needs the trigger contact.
        Object& solid = scene.create_object("SolidEscape");
        solid.add_component<lvlOneFailScript>();
        solid.add_component<engine::BoxCollider>();
        // The collider is right here, so the missing collider is not reported, and what remains
        // are the two references the script needs and was not given.
        Object& bomb = scene.create_object("Bomb");
        bomb.add_component<bombBlaster>();
        bomb.add_component<engine::BoxCollider>().is_trigger = true;
    });
    std::vector<std::string> gaps;
    // The check covers the whole scene, so gaps on the ground's own mission object are left out.
    // The rest are compared in the order the objects were created above.
    for (const engine::WiringGap& gap : engine::check_wiring(street.world.scene()))
        if (gap.object != "Mission") gaps.push_back(engine::describe(gap));
    EXPECT_EQ(gaps, (std::vector<std::string>{
                        "Goal: lvl9 has no trigger collider on its object",
                        "Meeting: lvlSixScript has no trigger collider on its object",
                        "Escape: lvlOneFailScript has no trigger collider on its object",
                        "SolidEscape: lvlOneFailScript has no trigger collider on its object",
                        "Bomb: bombBlaster._Explosions is not set",
                        "Bomb: bombBlaster._bomber is not set",
                    }));
}

// --- the groups in the level scene -----------------------------------------------

// The real level scene on a flat floor; the city's groups go under "City",
// far from the valley level's animals, and the level number is set once
// the scene is running, as a city mission's configuration would.
struct City : test::LevelFixture {
    // The origin of every city position, added by at(). Tests comparing world coordinates have to
    // include it, as the dealers' check of z against o.z does.
    static constexpr Vec3 o{-600.0f, 0.0f, -600.0f};
    Object* city = nullptr;
    LevelManager* level_manager = nullptr;
    engine::LogCapture log;

    // Starts a case from a freshly loaded scene, and may be called several times in one test. It
    // fetches the pointers again each time, so take people and components after the call and don't
    // carry them from one case to the next.
    void open(int level) {
        // No kill of a city target may complete the valley's mission meanwhile.
        load_level(1, [](gunCustom& m) { m._f_NoOfEnimiesToKillThisLevel = 1000.0f; });
        // Drops what loading the scene logged, and what an earlier case in the same test left
        // behind, so that counting lines starts from zero.
        log.clear();
        level_manager = world.find_first<LevelManager>();
        // The loaded scene is the valley's level 1 in every case; just the number changes. It must
        // be set before a group is built and runs its first frame, because the actors behave
        // differently by level.
        level_manager->_i_CurrentLevelNo = level;
        city = &world.scene().create_object("City");
    }
    // Passes the mission's player and the loaded content to the builder. Returns the group's root
    // under City, or null when the group lacks something its kind needs.
    Object* build(const game::CityActorGroup& group) {
        return game::build_city_actor_group(world.scene(), *city, group, mission->_Player.get(), content);
    }
    bool failed() { return active(game::names::level_failed_panel); }
    // For people who must be in the scene; a wrong name is reported with the name itself. Where a
    // person may rightly be gone, as after an explosion or an escape, the tests ask world.find
    // instead.
    Object& person(const std::string& name) {
        Object* found = world.find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    static engine::AnimationController& animator(Object& body) {
        return *body.get_component<engine::AnimationController>();
    }
    // Goes straight to the body's DamageManager, so a death can be staged without a bullet, a hit
    // zone or an aim.
    void kill(Object& body) { body.get_component<DamageManager>()->ApplyDamage(100, Vec3(0.0f), 50.0f, 0); }
    // Every gap the wiring check finds among the city's people.
    std::vector<std::string> city_gaps() {
        std::vector<std::string> out;
        // The rfind at position 0 is a prefix test. It keeps "City" itself, where the notes of
        // rejected groups appear, and paths such as "City/Bombers/Explosions", and drops the
        // valley's own objects.
        for (const engine::WiringGap& gap : engine::check_wiring(world.scene()))
            if (gap.object.rfind("City", 0) == 0) out.push_back(engine::describe(gap));
        return out;
    }
};

// Turns city coordinates into world ones on the ground plane: at(20, 120) is (-580, 0, -480).
Vec3 at(float x, float z) { return City::o + Vec3(x, 0.0f, z); }

// Fills in the two fields every group needs and leaves the rest at their defaults, so a test shows
// just the settings it depends on.
game::CityActorGroup group_of(const char* kind, const char* name) {
    game::CityActorGroup g;
    g.kind = kind;
    g.name = name;
    return g;
}

// One group of every kind, as a mission row would list them.
std::vector<game::CityActorGroup> one_of_each() {
    // The order matters: the table of expected people and targets is matched to this list by
    // index. Add a kind here and its row there at the same place.
    std::vector<game::CityActorGroup> all;
    auto walkers = group_of("walkers", "Walkers");
    // The count is per route, so two walkers on each of two routes make the four people expected
    // of this group.
    walkers.count = 2;
    walkers.routes = {{at(0, 0), at(20, 0), at(20, 20)}, {at(-30, 0), at(-30, 30)}};
    all.push_back(walkers);
    auto hidden = group_of("hidden_enemy", "Hidden");
    hidden.look = "criminal";
    hidden.routes = {{at(40, 0), at(60, 0), at(60, 20)}};
    all.push_back(hidden);
    auto police = group_of("police_line", "Police");
    police.look = "police";
    police.value = 2.0f;
    police.points = {at(0, 50), at(3, 50), at(6, 50), at(9, 50)};
    all.push_back(police);
    auto gang = group_of("shooting_gang", "Gang");
    gang.look = "criminal";
    gang.tag = "Enemy";
    gang.points = {at(0, 80), at(3, 80), at(6, 80)};
    all.push_back(gang);
    auto deal = group_of("drug_deal", "Deal");
    deal.look = "businessman";
    deal.radius = 0.6f;
    // The one point is where the dealers meet. Each dealer has a route: its first point is where
    // the dealer starts, and the next is where it heads after the exchange.
    deal.points = {at(100, 0)};
    deal.routes = {{at(90, 0), at(100, -20)}, {at(110, 0), at(100, 20)}};
    all.push_back(deal);
    auto bombers = group_of("bombers", "Bombers");
    bombers.look = "civilian";
    bombers.value = 1.2f;
    // The first point is the goal and the second is the bomb. The routes belong to bomber 1 and
    // bomber 2 in that order, and a bomb needs the second bomber as its carrier.
    bombers.points = {at(150, 0), at(170, 0)};
    bombers.routes = {{at(150, -30), at(150, 0)}, {at(160, -30), at(170, 0)}};
    all.push_back(bombers);
    auto escape = group_of("escape_zone", "Escape");
    escape.look = "criminal";
    escape.speed = 4.0f;
    escape.points = {at(200, 0)};
    escape.routes = {{at(200, -30), at(200, 0)}};
    all.push_back(escape);
    auto hostage = group_of("hostage_pair", "Hostage");
    hostage.look = "criminal";
    hostage.points = {at(0, 120)};
    all.push_back(hostage);
    auto figures = group_of("figures", "Figures");
    figures.look = "businessman";
    figures.tag = "Enemy";
    figures.pose = "angryGesture";
    figures.points = {at(20, 120), at(24, 120)};
    all.push_back(figures);
    return all;
}

TEST_F(City, EveryKindIsBuiltWithItsPeopleAndNothingLeftUnwired) {
    open(1);
    const std::vector<game::CityActorGroup> groups = one_of_each();
    // Ties the samples to the builder's own list of kinds: a new kind without a sample group here
    // fails at once instead of going untested.
    ASSERT_EQ(groups.size(), game::city_actor_kinds().size());
    struct Expect {
        int people;
        int targets;
    };
    // In the order of one_of_each().
    const Expect expected[] = {{4, 0}, {1, 1}, {4, 0}, {3, 3}, {2, 2}, {2, 2}, {1, 1}, {2, 1}, {2, 2}};
    // The groups are built side by side into one scene, so the wiring check and the one-second run
    // after the loop cover them together, including scripts that search the scene and might find
    // another group's people.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(groups[i].kind);
        Object* root = build(groups[i]);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), groups[i].name);
        // A person is counted by the DamageManager on the body, so props and volumes under the
        // same root do not add to the number.
        const auto bodies = root->get_components_in_children<DamageManager>();
        int targets = 0;
        for (const DamageManager* body : bodies) {
            targets += body->object().compare_tag("Enemy") ? 1 : 0;
            // Every person can be shot and falls.
            EXPECT_NE(body->object().get_component_in_children<Hit_Body>(), nullptr);
            EXPECT_NE(body->object().get_component<HumanDeath>(), nullptr);
            // Compares two yes-or-no answers, so it fails both for a target without the Enemy
            // script and for a bystander that has one.
            EXPECT_EQ(body->object().get_component<Enemy>() != nullptr, body->object().compare_tag("Enemy"));
        }
        EXPECT_EQ(static_cast<int>(bodies.size()), expected[i].people);
        EXPECT_EQ(targets, expected[i].targets);
    }
    EXPECT_EQ(city_gaps(), std::vector<std::string>{});
    runner.run_seconds(1.0);
    for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::error) << line.text;
}

TEST_F(City, AGroupWithoutWhatItsKindNeedsLeavesANoteAndNothingElse) {
    struct Case {
        game::CityActorGroup group;
        const char* note;
    };
    auto no_routes = group_of("walkers", "Lost");
    auto short_route = group_of("hidden_enemy", "Stuck");
    short_route.routes = {{at(0, 0)}};
    auto three_officers = group_of("police_line", "Thin");
    three_officers.points = {at(0, 0), at(1, 0), at(2, 0)};
    auto one_dealer = group_of("drug_deal", "Alone");
    one_dealer.points = {at(0, 0)};
    one_dealer.routes = {{at(0, 0), at(1, 0)}};
    // Two points ask for a goal and a bomb, but the single route makes just one bomber. With one
    // point, and so no bomb, one bomber would be enough.
    auto bomb_without_carrier = group_of("bombers", "Dud");
    bomb_without_carrier.points = {at(0, 0), at(5, 0)};
    bomb_without_carrier.routes = {{at(0, -10), at(0, 0)}};
    auto strange_pose = group_of("figures", "Odd");
    strange_pose.points = {at(0, 0)};
    strange_pose.pose = "moonwalk";
    auto strange_look = group_of("figures", "Masked");
    strange_look.points = {at(0, 0)};
    strange_look.look = "astronaut";
    const std::vector<Case> cases = {
        {no_routes, "group 'Lost' (walkers) needs 1 routes, has 0"},
        {short_route, "group 'Stuck' (hidden_enemy) route 1 needs 2 points, has 1"},
        {three_officers, "group 'Thin' (police_line) needs 4 points, has 3"},
        {one_dealer, "group 'Alone' (drug_deal) needs 2 routes, has 1"},
        {bomb_without_carrier, "group 'Dud' (bombers) has a bomb but no second bomber to carry it"},
        {strange_pose, "group 'Odd' (figures) has an unknown pose 'moonwalk'"},
        {strange_look, "group 'Masked' (figures) has an unknown look 'astronaut'"},
        {group_of("teleporter", "Beam"), "group 'Beam' has an unknown kind 'teleporter'"},
    };
    // Opened once for all cases, so the notes pile up on the same City object and the last check
    // can compare the whole list in order.
    open(1);
    std::vector<std::string> notes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // A rejected group returns null and leaves no child under City, so nothing half-built is
        // there to run or to be shot.
        EXPECT_EQ(build(c.group), nullptr);
        EXPECT_EQ(city->child_count(), 0);
        notes.push_back(std::string("City: WiringNotes ") + c.note);
    }
    // Each rejected group adds exactly one note, in the order built, and the check finds no other
    // gap among the city's objects.
    EXPECT_EQ(city_gaps(), notes);
}

TEST_F(City, WithTwoSecondsBetweenThemTheOfficersOpenFireAtTwoFourSixAndEightSeconds) {
    open(2);
    auto police = group_of("police_line", "Police");
    police.look = "police";
    // For a police line the value is the time in seconds between one officer opening fire and the
    // next.
    police.value = 2.0f;
    police.points = {at(0, 0), at(3, 0), at(6, 0), at(9, 0)};
    build(police);
    runner.frame();  // the line starts
    const double start = world.clock().time();
    // Minus one stands for "has not fired yet". An officer who does not fire keeps it, and the
    // comparison below then names that officer.
    std::array<double, 4> fired{-1.0, -1.0, -1.0, -1.0};
    // The condition doubles as the recorder: whenever it is evaluated it notes the time for
    // officers whose shooting pose has just come on, and it ends the run once the fourth has
    // fired. The limit of 600 frames ends the wait if that does not happen.
    runner.run_until(
        [&] {
            for (int i = 0; i < 4; ++i)
                if (fired[i] < 0.0 && animator(person("Police " + std::to_string(i + 1))).get_bool("policeShoot"))
                    fired[i] = world.clock().time() - start;
            return fired[3] >= 0.0;
        },
        10 * 60);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(fired[i], 2.0 * (i + 1), 0.05) << "officer " << i + 1;
    // Time for the rifles to be heard from the last officer too, who has just taken up the pose.
    runner.run_seconds(4.0);
    // Their rifles are heard; nothing ever takes the shooting pose back.
    for (int i = 0; i < 4; ++i) {
        Object& officer = person("Police " + std::to_string(i + 1));
        EXPECT_TRUE(animator(officer).get_bool("policeShoot"));
        EXPECT_GT(officer.get_component<EnemyGunfire>()->shots_fired, 0);
    }
}

TEST_F(City, TheGunmenTakeTurnsLookingAroundAndADestroyedOneDropsOut) {
    open(4);
    auto gang = group_of("shooting_gang", "Gang");
    gang.look = "criminal";
    gang.tag = "Enemy";
    gang.points = {at(0, 0), at(3, 0), at(6, 0)};
    build(gang);
    runner.frame();
    const double start = world.clock().time();
    struct Step {
        double at;  // seconds after the start
        int looking;  // 0 for none
    };
    // Setup 1.5 s, then PresetOne 1.5 s, PresetTwo 5.5 s, PresetThree 1.5 s, around again.
    const Step steps[] = {{0.5, 0}, {2.0, 1}, {3.5, 2}, {8.3, 2}, {9.5, 3}, {10.7, 1}, {12.3, 2}};
    // From the durations above, gunman 1 looks around from 1.5 to 3 s, gunman 2 to 8.5 s, gunman 3
    // to 10 s, then gunman 1 again to 11.5 s and gunman 2 to 17 s. Each sample lies inside one of
    // these turns.
    for (const Step& s : steps) {
        SCOPED_TRACE("at " + std::to_string(s.at));
        // Runs up to the step's time by the world's clock instead of adding fixed intervals, so
        // rounding to whole frames does not build up over the steps.
        runner.run_seconds(s.at - (world.clock().time() - start));
        for (int i = 1; i <= 3; ++i) {
            auto& a = animator(person("Gunman " + std::to_string(i)));
            // At most one gunman looks around while the others keep the gunplay pose. During the
            // setup, where looking is 0, no number matches and all three must be in gunplay.
            EXPECT_EQ(a.get_bool("sh_lookingAround"), s.looking == i) << i;
            EXPECT_EQ(a.get_bool("sh_gunplay"), s.looking != i) << i;
        }
    }
    // Gunman 2 is gone in the middle of his long turn: the others go on.
    world.destroy(person("Gunman 2"));
    runner.run_seconds(6.5);  // past PresetThree (17 s) and PresetOne (18.5 s)
    EXPECT_EQ(world.find("Gunman 2"), nullptr);
    // The clock stands at about 18.8 s, just inside gunman 1's third turn. Reaching it means the
    // cycle went through the destroyed man's turn and gunman 3's without stopping.
    EXPECT_TRUE(animator(person("Gunman 1")).get_bool("sh_lookingAround"));
    EXPECT_TRUE(animator(person("Gunman 3")).get_bool("sh_gunplay"));
    for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::error) << line.text;
}

TEST_F(City, TheDealersMeetOnceSwapTheBriefcaseAndWalkOffAlongTheirRoutes) {
    // A stray passer-by reaching the meeting point first sets the exchange off there and then.
    for (const bool stray : {false, true}) {
        SCOPED_TRACE(stray ? "a stray first" : "the dealers first");
        open(6);
        auto deal = group_of("drug_deal", "Deal");
        deal.look = "civilian";
        deal.radius = 0.6f;
        deal.points = {at(0, 0)};
        // The dealers start 10 m either side of the meeting point and leave in opposite directions
        // along z, so their meeting and their parting show on different axes.
        deal.routes = {{at(-10, 0), at(0, -30)}, {at(10, 0), at(0, 30)}};
        build(deal);
        // Belongs to no group and has no tag or script, just a controller that can touch the
        // volume. It waits 40 m away until the test moves it.
        Object& stranger = world.scene().create_object("Stranger");
        stranger.transform().set_position(at(0, 40));
        auto& capsule = stranger.add_component<engine::CharacterController>();
        capsule.center = Vec3(0.0f, 1.0f, 0.0f);
        runner.frame();
        Object& supplier = person("DrugSupplier");
        Object& receiver = person("DrugReciver");
        const auto* manager = world.find_first<DrugDealerManager>();
        EXPECT_TRUE(manager->_go_Supplier_briefcase->active_self());
        EXPECT_FALSE(manager->_go_Reciver_briefcase->active_self());
        EXPECT_TRUE(animator(supplier).get_bool("dealerWalking"));
        if (stray) {
            // One second of walking leaves the dealers on their way and still well apart when the
            // stranger is put on the meeting point.
            runner.run_seconds(1.0);
            stranger.transform().set_position(at(0, 0));
        }
        ASSERT_GT(seconds_until([&] { return log.contains("stop Running Animation"); }, 12.0), 0.0);
        EXPECT_TRUE(log.contains("reached to change animation too"));
        // Met by the stray, the dealers stop where they are, still far apart.
        const float apart = engine::math::distance(supplier.transform().position(), receiver.transform().position());
        // A comparison with stray covers both passes: more than 10 m apart when the stranger set
        // it off, no more than 10 m when the dealers met. The next line narrows each case further.
        EXPECT_EQ(apart > 10.0f, stray);
        EXPECT_LT(apart, stray ? 20.0f : 2.5f);
        for (Object* dealer : {&supplier, &receiver}) {
            EXPECT_FALSE(animator(*dealer).get_bool("dealerWalking"));
            EXPECT_TRUE(animator(*dealer).get_bool("afterBriefcaseExchange"));
            EXPECT_TRUE(dealer->get_component<DrugPlayer>()->_b_meatingDone);
        }
        // The briefcase changes hands by switching two objects: the supplier's goes off and the
        // receiver's comes on.
        EXPECT_FALSE(manager->_go_Supplier_briefcase->active_self());
        EXPECT_TRUE(manager->_go_Reciver_briefcase->active_self());
        // The swap holds them still for half a second.
        const Vec3 held = supplier.transform().position();
        // The two short runs bracket the half-second hold: at 0.4 s the supplier must not have
        // moved, and at 0.6 s the walking pose must be back.
        runner.run_seconds(0.4);
        EXPECT_LT(engine::math::distance(supplier.transform().position(), held), 0.05f);
        runner.run_seconds(0.2);
        EXPECT_TRUE(animator(supplier).get_bool("dealerWalking"));
        EXPECT_FALSE(animator(supplier).get_bool("afterBriefcaseExchange"));
        // Then off along their routes, the stranger and the dealers crossing the volume again for nothing.
        stranger.transform().set_position(at(0, 40));
        runner.run_seconds(6.0);
        stranger.transform().set_position(at(0, 0));
        runner.run_seconds(0.5);
        // The supplier's route leads towards negative z and the receiver's towards positive z, so
        // 4 m each way shows that both took their own route and not the other's.
        EXPECT_LT(supplier.transform().position().z, o.z - 4.0f);
        EXPECT_GT(receiver.transform().position().z, o.z + 4.0f);
        // Still one of each after the second visit to the volume: the exchange happens once,
        // whoever enters later.
        EXPECT_EQ(log.count("stop Running Animation"), 1u);
        EXPECT_EQ(log.count("reached to change animation too"), 1u);
    }
}

TEST_F(City, TheEscapeZoneLetsNoneGoOnLevelOneAndOneOnLevelThree) {
    struct Case {
        int level;
        // After each of the three runners arrives.
        std::array<bool, 3> failed;
        // Whether the runner's object has been removed from the scene by the time of the check.
        std::array<bool, 3> gone;
    };
    // On level 1 the first arrival fails the mission and the runners stay in the scene. On level 3
    // each is removed on arrival, and the second one fails it. Level 5 stands for levels where the
    // zone does nothing.
    const Case cases[] = {
        {1, {true, true, true}, {false, false, false}},
        {3, {false, true, true}, {true, true, true}},
        {5, {false, false, false}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        open(c.level);
        auto escape = group_of("escape_zone", "Escape");
        escape.look = "criminal";
        escape.speed = 4.0f;
        // The runners touch the zone before its centre: from 8 m at 4 m/s the edge is reached
        // after about 1.4 s, not 2 s.
        escape.radius = 2.0f;
        escape.points = {at(0, 0)};
        // Straight at the zone from 8, 20 and 32 m: in about 1.4, 4.4 and 7.4 s.
        escape.routes = {{at(0, -8), at(0, 0)}, {at(-20, 0), at(0, 0)}, {at(32, 0), at(0, 0)}};
        build(escape);
        runner.frame();
        // One second after each expected arrival, and two seconds before the next, so every check
        // sees the effect of exactly one more runner.
        const double arrivals[] = {2.4, 5.4, 8.4};
        double now_at = 0.0;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("runner " + std::to_string(i + 1));
            runner.run_seconds(arrivals[i] - now_at);
            now_at = arrivals[i];
            EXPECT_EQ(failed(), c.failed[static_cast<std::size_t>(i)]);
            EXPECT_EQ(world.find("Runner " + std::to_string(i + 1)) == nullptr, c.gone[static_cast<std::size_t>(i)]);
        }
        const auto* zone = world.find_first<lvlOneFailScript>();
        // The zone keeps its own count, and just on level 3. It goes on counting after the mission
        // has failed, which happened at the second runner.
        EXPECT_EQ(zone->_i_enimiesKilledThisLevel, c.level == 3 ? 3 : 0);
        EXPECT_GE(log.count("in a collision"), 3u);
        // Escaping is not being killed: the zone's count must not find its way into the mission's
        // number of kills.
        EXPECT_EQ(mission->EnimiesKilledThisLevel, 0);
    }
}

// Two bombers 12 m short of their goal and the bomb's volume, bomber 1 (the
// first a search finds) shot at once: on level 9 bomber 2 runs and fails
// the mission at the goal; on level 7 it walks there and nothing happens;
// so it does when no one is shot.
TEST_F(City, ABomberFailsTheMissionAtTheGoalOnlyWhenAFriendsDeathSentItRunning) {
    struct Case {
        int level;
        bool shoot;
        bool runs;
        bool fails;
        // The group's value of 1.25 is the animation speed asked for. Levels 7 and 9 apply it,
        // while on level 5 the animator stays at 1.
        float animation_speed;
    };
    const Case cases[] = {
        {9, true, true, true, 1.25f},
        {9, false, false, false, 1.25f},
        {7, true, false, false, 1.25f},
        {5, true, false, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.shoot ? ", one shot" : ", none shot"));
        open(c.level);
        auto bombers = group_of("bombers", "Bombers");
        bombers.value = 1.25f;
        bombers.radius = 1.5f;
        bombers.points = {at(0, 0)};
        // Bomber 1 walks away from the goal, so even unharmed it cannot be the one that arrives.
        // Bomber 2 has 12 m to go, straight to it.
        bombers.routes = {{at(-40, 0), at(-80, 0)}, {at(0, -12), at(0, 0)}};
        build(bombers);
        runner.frame();
        Object& first = person("CH FILE 1 Bobmer");
        Object& second = person("CH FILE 2 Bobmer");
        EXPECT_FLOAT_EQ(animator(second).speed, c.animation_speed);
        if (c.shoot) kill(first);
        // Gives the survivor a moment to notice the death, far too short for it to have covered
        // the 12 m.
        runner.run_seconds(0.2);
        const auto& runner_up = *second.get_component<SucideBomberManager>();
        EXPECT_EQ(runner_up._b_imtheonlyoneleft, c.runs);
        EXPECT_EQ(animator(second).get_bool("RunNow"), c.runs);
        // The flag belongs to the survivor: the bomber that was shot must not take itself for the
        // last one left.
        EXPECT_FALSE(first.get_component<SucideBomberManager>()->_b_imtheonlyoneleft);
        // Running it covers the 12 m in under four seconds; walking, in about seven.
        runner.run_seconds(4.0);
        EXPECT_EQ(failed(), c.fails);
        // Makes ten seconds in all, enough for a bomber that walks. The checks below therefore
        // find the goal reached in each case, and failing the mission depends on the running.
        runner.run_seconds(6.0);
        const auto* goal = world.find_first<lvl9>();
        // The goal records who arrived and how many on every level tried here, whether or not the
        // arrival fails the mission.
        EXPECT_EQ(goal->_SucideBomberManager.get(), &runner_up);
        EXPECT_EQ(goal->_i_noOfEnemiesReached, 1);
        EXPECT_EQ(failed(), c.fails);
        EXPECT_GE(log.count("zzzzzzzz"), 1u);
    }
}

TEST_F(City, TheGoalFailsTheMissionWhenExactlyTwoBombersHaveReachedIt) {
    struct Case {
        std::vector<int> reached;
        bool fails;
    };
    // The cases fit a running total that must equal two: 1 and 1 make 2 and fail the mission, as
    // does a single 2. A 3 does not, nor does 1 followed by 2, which goes from 1 to 3 without
    // stopping at 2.
    const Case cases[] = {
        {{1}, false}, {{1, 1}, true}, {{2}, true}, {{3}, false}, {{1, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.reached));
        open(9);
        auto bombers = group_of("bombers", "Bombers");
        bombers.points = {at(0, 0)};
        // The one bomber walks away from the goal, so the calls below are the only arrivals
        // counted.
        bombers.routes = {{at(-40, 0), at(-80, 0)}};
        build(bombers);
        runner.frame();
        auto& goal = *world.find_first<lvl9>();
        for (const int no : c.reached) goal.CheckIfBothReached(no);
        runner.frame();
        EXPECT_EQ(failed(), c.fails);
    }
}

TEST_F(City, OnlyTheBomberNamedForItSetsTheBombOff) {
    struct Case {
        const char* name;
        const char* tag;
        bool blows;
    };
    // The first row has both the right name and the Enemy tag; the others change one of them. The
    // "(Clone)" row shows that the whole name must match, not just its beginning.
    const Case cases[] = {
        {"CH FILE 2 Bobmer", "Enemy", true},
        {"CH FILE 1 Bobmer", "Enemy", false},
        {"CH FILE 2 Bobmer", "pedestrian", false},
        {"CH FILE 2 Bobmer(Clone)", "Enemy", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.tag);
        open(7);
        auto bombers = group_of("bombers", "Bombers");
        bombers.points = {at(0, 0), at(30, 0)};
        // Both walk away from the bomb.
        bombers.routes = {{at(-40, 0), at(-80, 0)}, {at(-40, 10), at(-80, 10)}};
        build(bombers);
        // Made beside the group's own bombers, so in some rows two objects share one name. The
        // visitor alone goes to the bomb, and the handle on the bomb tells it apart from the real
        // carrier.
        Object& visitor = world.scene().create_object(c.name);
        visitor.set_tag(c.tag);
        visitor.transform().set_position(at(30, -20));
        visitor.add_component<engine::CharacterController>().center = Vec3(0.0f, 1.0f, 0.0f);
        runner.frame();
        // The carrier the builder assigned to the bomb. It has to be there before the visit, or
        // finding it null afterwards would prove nothing.
        const Object* carrier = world.find_first<bombBlaster>()->_bomber.get();
        ASSERT_NE(carrier, nullptr);
        visitor.transform().set_position(at(30, 0));
        runner.run_seconds(0.2);
        EXPECT_EQ(log.contains("phar do bomb"), c.blows);
        EXPECT_EQ(world.find("Explosion 6(Clone)") != nullptr, c.blows);
        // The blast takes the group's own carrier with it, wherever that bomber is: the handle
        // reads null although the visitor was the one standing in the volume.
        EXPECT_EQ(world.find_first<bombBlaster>()->_bomber.get() == nullptr, c.blows);
        // The failure comes 1.5 s after the blast, and these runs bracket it: about 1.4 s after
        // the visitor was placed the mission still stands, and at about 1.6 s it has failed.
        runner.run_seconds(1.2);
        EXPECT_FALSE(failed());
        runner.run_seconds(0.2);
        EXPECT_EQ(failed(), c.blows);
    }
}

TEST_F(City, TheSecondBomberWalkingIntoTheBombBlowsItUpAndFailsTheMissionASecondAndAHalfLater) {
    open(7);
    auto bombers = group_of("bombers", "Bombers");
    bombers.points = {at(0, 0), at(30, 0)};
    // Bomber 2 starts 10 m before the bomb and its route leads on beyond it, so it walks into the
    // volume by itself. Bomber 1 walks away and must survive.
    bombers.routes = {{at(-40, 0), at(-80, 0)}, {at(30, -10), at(30, 0), at(30, 10)}};
    build(bombers);
    runner.frame();
    ASSERT_GT(seconds_until([&] { return log.contains("phar do bomb"); }, 12.0), 0.0);
    const double blast = now();
    // The removal of the carrier and the new explosion are looked at one frame after the log line,
    // not in the same moment.
    runner.frame();
    EXPECT_EQ(world.find("CH FILE 2 Bobmer"), nullptr);
    EXPECT_NE(world.find("CH FILE 1 Bobmer"), nullptr);
    EXPECT_NE(world.find("Explosion 6(Clone)"), nullptr);
    ASSERT_GT(seconds_until([&] { return failed(); }, 3.0), 0.0);
    EXPECT_NEAR(now() - blast, 1.5, 0.05);
}

TEST_F(City, TheBlastIsTheSixthExplosionAtTheBombAndTheFKeyTriesItOut) {
    open(7);
    auto bombers = group_of("bombers", "Bombers");
    bombers.points = {at(0, 0), at(30, 0)};
    bombers.routes = {{at(-40, 0), at(-80, 0)}, {at(-40, 10), at(-80, 10)}};
    build(bombers);
    runner.frame();
    auto& explosions = *world.find_first<Explosions>();
    ASSERT_EQ(explosions.Explosion.size(), 6u);
    // Called directly, without a bomber or a contact, so what is tested is the blast itself: which
    // entry it copies and where it puts it.
    explosions.CreateExplosion();
    Object* blast = world.find("Explosion 6(Clone)");
    ASSERT_NE(blast, nullptr);
    const Vec3 where = blast->transform().position();
    EXPECT_NEAR(engine::math::distance(where, at(30, 0)), 0.0f, 1e-4f);
    // The blast has a sound source exactly when the loaded content includes sounds, so the test
    // holds with and without them.
    EXPECT_EQ(blast->get_component<engine::AudioSource>() != nullptr, content.sounds);
    // Held, the key sets one off every frame.
    int before = 0;
    // Counts the blast made by the direct call above, so that the difference taken later covers
    // just those set off by the key.
    world.scene().for_each_object([&](Object& o) { before += o.name() == "Explosion 6(Clone)" ? 1 : 0; });
    world.input().set_key(engine::Key::f, true);
    runner.run_seconds(0.1);
    world.input().set_key(engine::Key::f, false);
    int after = 0;
    world.scene().for_each_object([&](Object& o) { after += o.name() == "Explosion 6(Clone)" ? 1 : 0; });
    // At 60 frames a second 0.1 s is six frames, so with one blast a frame the limit of five
    // leaves a frame to spare. One blast per key press would give just one.
    EXPECT_GE(after - before, 5);
    // With fewer than six entries there is no blast to make, and the wiring check says so.
    explosions.Explosion.resize(5);
    explosions.CreateExplosion();
    EXPECT_EQ(city_gaps(), std::vector<std::string>{"City/Bombers/Explosions: Explosions.Explosion needs six entries"});
    // Long enough for the blasts to have removed themselves, so explosions do not pile up in the
    // scene.
    runner.run_seconds(9.0);
    EXPECT_EQ(world.find("Explosion 6(Clone)"), nullptr);
}

TEST_F(City, ShootingACivilianFailsTheMissionWithTheWrongTargetLine) {
    open(2);
    auto walkers = group_of("walkers", "Walkers");
    walkers.routes = {{at(0, 0), at(0, 40)}};
    build(walkers);
    runner.frame();
    Object& civilian = person("Pedestrian 1");
    EXPECT_EQ(civilian.tag(), "pedestrian");
    const auto* zone = civilian.get_component_in_children<Hit_Body>();
    const auto* capsule = zone->object().get_component<engine::CapsuleCollider>();
    // The capsule's centre is given in the hit zone's own space. Transforming it gives the world
    // point to aim at, wherever the animation has put that part of the body.
    const Vec3 target = zone->transform().transform_point(capsule->center);
    // From the side, 20 m off and a metre higher. The civilian walks along z, so the shot crosses
    // its path instead of following it.
    const Vec3 from = target + Vec3(-20.0f, 1.0f, 0.0f);
    engine::Handle<Object> bullet = game::build_bullet_template(world);
    // The bullet is a copy of the template, turned to face the target, and it flies and hits by
    // its own script. The whole chain from the hit zone to the mission is tested, not just the
    // damage call.
    world.instantiate(*bullet, from, engine::math::look_rotation(target - from));
    ASSERT_GT(seconds_until([&] { return failed(); }, 3.0), 0.0);
    EXPECT_EQ(mission->_t_YouKilledCivilian->text, "You Killed The Wrong Dinosaur");
    EXPECT_TRUE(mission->_t_YouKilledCivilian->enabled());
    // The civilian's death must not count towards the kills the mission asks for.
    EXPECT_EQ(mission->EnimiesKilledThisLevel, 0);
    // The civilian falls and walks no more.
    runner.run_seconds(1.0);
    EXPECT_EQ(animator(civilian).current_state(), "death");
    // Taken after the death animation has begun and compared a second later: the walking script
    // must have stopped moving the body, or it would slide on along its route.
    const Vec3 fallen = civilian.transform().position();
    runner.run_seconds(1.0);
    EXPECT_LT(engine::math::distance(civilian.transform().position(), fallen), 1e-3f);
}

}  // namespace
