// The enemy soldier on a small level: poses, the alert and its health drain,
// counting waypoint volumes, steering, and falling through its controller.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_system.h"
#include "engine/runner/headless_runner.h"
#include "engine/ui/image.h"
#include "game/actors/Enemy.h"
#include "game/mission/gunCustom.h"
#include "support/mission_ground.h"

namespace {

using Pose = Enemy::_animationType;
using engine::Vec3;

// The names bools_on asks an animator about. Its results come back in this order, and a bool
// missing here goes unnoticed by the checks. For the poses the start test samples, the enumeration
// value equals the position in this list: 4 is "forwardRun", 12 is "cardrive". "lookingAround" at
// 13 has no pose; the alert turns it on.
constexpr std::array<const char*, 14> animation_bools = {
    "idle",         "Running",      "hostage",   "walkingGun",   "forwardRun",    "simpleWalk", "hostageVictim",
    "idleshooting", "humanoidIdle", "fightIdle", "angryGesture", "sittingSniper", "cardrive",   "lookingAround",
};

// The mission's ground (support/mission_ground.h) with soldiers on it.
struct SoldierLevel {
    // Declared ahead of the runner, which is constructed from it, so the world also outlives the
    // runner on destruction.
    engine::World world;
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    // Already capturing when the constructor body loads the scene, so errors logged during loading
    // count as well.
    engine::LogCapture log;
    // Both pointers are filled in before the setup callback runs, so a setup may use l.player and
    // l.mission. The level does not own them; they point into the loaded scene.
    gunCustom* mission = nullptr;
    engine::Object* player = nullptr;
    // In the order of the add_soldier calls, so soldiers[0] is the first one a setup created.
    std::vector<Enemy*> soldiers;

    using Setup = std::function<void(engine::Scene&, SoldierLevel&)>;

    // The setup runs while the scene is being built, and the soldiers start only with the first
    // frame. Values given in a setup are therefore what start sees, while anything start resets
    // has to be set again after a frame.
    explicit SoldierLevel(const Setup& setup) {
        world.add_system(std::make_unique<engine::PhysicsSystem>());
        world.load_scene_now("SoldierLevel", [&](engine::Scene& scene) {
            const test::MissionGround ground = test::build_mission_ground(scene);
            player = ground.player;
            player->set_tag("Player");
            mission = ground.mission;
            setup(scene, *this);
        });
    }

    // Every hook runs inside the engine's error boundary, so a fault there would
    // otherwise only show as a log line.
    ~SoldierLevel() {
        // The destructor body runs before the members go, so the log is still complete. Tests that
        // loop over cases open their SCOPED_TRACE before the level, which means a failure reported
        // here still names its case.
        for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::error) << line.text;
    }

    // A soldier standing on the ground (capsule bottom at height 0) at (x, z), facing +z.
    Enemy& add_soldier(engine::Scene& scene, const std::string& name, float x = 0.0f, float z = 0.0f) {
        // Height 1 is the middle of the capsule, which puts its bottom at 0. The soldier is not
        // marked as grounded, so gravity works on it unless a test sets isGrounded.
        auto& body = scene.create_object(name);
        body.set_tag("Enemy");
        body.transform().set_position(Vec3(x, 1.0f, z));
        body.add_component<engine::AnimationController>();
        body.add_component<engine::CharacterController>();
        auto& soldier = body.add_component<Enemy>();
        soldier._playerMe = player;
        soldier._f_AnimationSpeed = 1.0f;
        // Keeps the soldier in place until a test sets a walking speed after this call. The
        // capitalised Speed, which scales the drift, is a separate field.
        soldier.speed = 0.0f;
        soldiers.push_back(&soldier);
        return soldier;
    }

    // Dereferences the lookup without a check, so it is meant for soldiers made by add_soldier,
    // which adds the controller.
    static engine::AnimationController& animator(const Enemy& soldier) {
        return *soldier.object().get_component<engine::AnimationController>();
    }
    static Vec3 position(const Enemy& soldier) { return soldier.object().transform().position(); }
    bool drains() const { return mission->has_routine("DecreaseHealth"); }
    // Counts the live routines of the whole world, not just drains. It equals the number of chains
    // only as long as nothing else in the level runs a routine.
    std::size_t drain_chains() { return world.routines().live_count(); }
};

// Gives the names in table order, so an expected list with several entries has to follow that
// order too. The result is empty when no listed bool is on.
std::vector<std::string> bools_on(const engine::AnimationController& animator) {
    std::vector<std::string> on;
    for (const char* name : animation_bools)
        if (animator.get_bool(name)) on.emplace_back(name);
    return on;
}

// --- start -------------------------------------------------------------------

TEST(EnemyStart, TurnsOnTheBoolOfItsPoseAndNothingElseAndDrainsNoHealth) {
    // The pose is a plain int so that values outside the enumeration can be cast and tried as
    // well.
    struct Case {
        int pose;
        std::vector<std::string> on;
    };
    const std::vector<Case> cases = {
        {0, {"idle"}},
        {4, {"forwardRun"}},
        {7, {"idleshooting"}},
        {12, {"cardrive"}},
        {13, {}},  // outside the enumeration
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pose " + std::to_string(c.pose));
        SoldierLevel level([&](engine::Scene& scene, SoldierLevel& l) {
            l.add_soldier(scene, "Soldier")._animationTpyes = static_cast<Pose>(c.pose);
        });
        // Three seconds is longer than the wait between an alert and the shooting pose, so a
        // soldier that alerted itself at start would show up in the checks below.
        level.runner.run_seconds(3.0);
        const Enemy& soldier = *level.soldiers[0];
        EXPECT_EQ(bools_on(SoldierLevel::animator(soldier)), c.on);
        EXPECT_FALSE(level.drains());
        // Exact equality is intended: a single drain step takes at least 50, and the health must
        // not have moved at all.
        EXPECT_EQ(level.mission->_f_currentHealth, 1.0e6f);
    }
}

// The two soldiers differ on purpose. The first leaves Myself unset and has it filled in by start,
// the second brings its own. The second also has an animation speed of 0, which must be applied
// like any other value and not taken as unset.
TEST(EnemyStart, FindsItsPartnersAndAppliesItsAnimationSpeed) {
    SoldierLevel level([](engine::Scene& scene, SoldierLevel& l) {
        Enemy& soldier = l.add_soldier(scene, "Soldier");
        soldier._f_AnimationSpeed = 0.75f;
        soldier._b_killTheEnemyNow = true;
        Enemy& frozen = l.add_soldier(scene, "Frozen", 3.0f);
        frozen._f_AnimationSpeed = 0.0f;
        frozen.Myself = l.player;  // a node set in the scene is kept
    });
    Enemy& soldier = *level.soldiers[0];
    // Written after loading but before the first frame, so the 0 expected below shows that start
    // resets the index.
    soldier.currentIndex = 5;
    level.runner.frame();
    EXPECT_EQ(soldier.currentIndex, 0);
    EXPECT_FALSE(soldier._b_killTheEnemyNow);
    EXPECT_EQ(soldier.Myself.get(), &soldier.object());
    EXPECT_EQ(soldier._guncustom.get(), level.mission);
    EXPECT_EQ(soldier._animator.get(), &SoldierLevel::animator(soldier));
    EXPECT_EQ(soldier.characterController.get(), soldier.object().get_component<engine::CharacterController>());
    EXPECT_FLOAT_EQ(SoldierLevel::animator(soldier).speed, 0.75f);
    EXPECT_FLOAT_EQ(SoldierLevel::animator(*level.soldiers[1]).speed, 0.0f);
    EXPECT_EQ(level.soldiers[1]->Myself.get(), level.player);

    // Takes effect within the call; no frame runs before the check.
    soldier.SetAnimationSpeedToThis(1.5f);
    EXPECT_FLOAT_EQ(SoldierLevel::animator(soldier).speed, 1.5f);
}

// --- the alert ---------------------------------------------------------------

TEST(EnemyAlert, FacesTheSniperAtGroundHeightLooksAroundAndDrainsAtOnce) {
    SoldierLevel level([](engine::Scene& scene, SoldierLevel& l) {
        Enemy& soldier = l.add_soldier(scene, "Soldier");
        soldier._animationTpyes = Pose::forwardRun;
        // Held on a roof: the sniper's point is taken at height 0 all the same.
        soldier.isGrounded = true;
        soldier.object().transform().set_position(Vec3(0.0f, 5.0f, 0.0f));
        l.player->transform().set_position(Vec3(10.0f, 20.0f, 10.0f));
    });
    // One frame lets start find the animator and the mission before the alert is called.
    level.runner.frame();
    Enemy& soldier = *level.soldiers[0];
    auto& animator = SoldierLevel::animator(soldier);
    // Turned on by hand beside the pose's own "forwardRun", so the check for "lookingAround" alone
    // shows that the alert clears bools other than the soldier's pose.
    animator.set_bool("idle", true);

    soldier.LookAtTheSniperAndShoot();

    const Vec3 forward = soldier.object().transform().forward();
    // The soldier is at (0, 5, 0) and the sniper at (10, 20, 10), taken as (10, 0, 10). The
    // difference is (10, -5, 10) with length 15, so the soldier looks down along about (0.667,
    // -0.333, 0.667). With the sniper's real height it would look up.
    const Vec3 expected = engine::math::normalized(Vec3(10.0f, -5.0f, 10.0f));
    EXPECT_NEAR(forward.x, expected.x, 1e-4f);
    EXPECT_NEAR(forward.y, expected.y, 1e-4f);
    EXPECT_NEAR(forward.z, expected.z, 1e-4f);
    EXPECT_EQ(bools_on(animator), std::vector<std::string>{"lookingAround"});
    EXPECT_TRUE(level.drains());
    // No frame has run since the alert, so the first loss of health happens inside the call.
    EXPECT_LT(level.mission->_f_currentHealth, 1.0e6f);
    EXPECT_EQ(level.drain_chains(), 1u);

    // The two runs bracket the switch to shooting: not yet at 2.4 s, done by 2.55 s. The switch
    // also turns "lookingAround" off and leaves the one drain chain running.
    level.runner.run_seconds(2.4);
    EXPECT_FALSE(animator.get_bool("idleshooting"));
    level.runner.run_seconds(0.15);
    EXPECT_EQ(bools_on(animator), std::vector<std::string>{"idleshooting"});
    EXPECT_EQ(level.drain_chains(), 1u);
}

TEST(EnemyAlert, ShootingWaitsForScaledTime) {
    SoldierLevel level(
        [](engine::Scene& scene, SoldierLevel& l) { l.add_soldier(scene, "Soldier").isGrounded = true; });
    level.runner.frame();
    Enemy& soldier = *level.soldiers[0];
    soldier.LookAtTheSniperAndShoot();
    // Five seconds of frames at scale 0 must not count toward the wait. After the scale returns to
    // 1, the soldier still needs the full wait, which is why the same 2.4 s and 0.15 s steps
    // follow.
    level.world.clock().set_time_scale(0.0f);
    level.runner.run_seconds(5.0);
    EXPECT_FALSE(SoldierLevel::animator(soldier).get_bool("idleshooting"));
    EXPECT_TRUE(SoldierLevel::animator(soldier).get_bool("lookingAround"));

    level.world.clock().set_time_scale(1.0f);
    level.runner.run_seconds(2.4);
    EXPECT_FALSE(SoldierLevel::animator(soldier).get_bool("idleshooting"));
    level.runner.run_seconds(0.15);
    EXPECT_TRUE(SoldierLevel::animator(soldier).get_bool("idleshooting"));
}

TEST(EnemyAlert, EverySoldierAlertedAddsItsOwnDrainChain) {
    SoldierLevel level([](engine::Scene& scene, SoldierLevel& l) {
        for (int i = 0; i < 3; ++i) l.add_soldier(scene, "Soldier" + std::to_string(i), 3.0f * static_cast<float>(i));
    });
    level.runner.frame();
    for (Enemy* soldier : level.soldiers) soldier->LookAtTheSniperAndShoot();
    // Chains add up instead of being shared, so three alerts take at least 3 x 50 = 150 before any
    // frame has passed.
    EXPECT_EQ(level.drain_chains(), 3u);
    // Each chain takes 50...99 at once.
    EXPECT_LE(level.mission->_f_currentHealth, 1.0e6f - 150.0f);
    level.runner.run_seconds(3.0);
    for (Enemy* soldier : level.soldiers) EXPECT_TRUE(SoldierLevel::animator(*soldier).get_bool("idleshooting"));
    EXPECT_EQ(level.drain_chains(), 3u);
}

// --- waypoints ----------------------------------------------------------------

// A soldier walking +z at 4 units/s through trigger volumes (1 unit deep; the
// capsule is 1 unit across, so each contact spans 2 units, half a second).
// With three waypoints in its loop it meets, in order:
//   z 3  WayPoints  entered at 0.5 s, left at 1.0 s
//   z 6  WayPoints  entered at 1.25 s: only 0.25 s after leaving the first
//   z 12 untagged   entered at 2.75 s, after the guard cleared at 2.5 s
//   z 16 WayPoints  entered at 3.75 s
//   z 24 WayPoints  entered at 5.75 s: the fourth counted, closing the loop
struct WalkResult {
    // Sampled once per frame, so a value that is set and replaced within one frame does not appear
    // here.
    std::vector<int> indices;  // currentIndex each time it changed, from the start
    std::size_t name_lines;
    std::vector<std::string> index_lines;
};

// Walks one soldier through the volumes and records what it counted. The waypoint objects only
// give the loop its length of three; the soldier is never told to follow them and keeps walking
// straight along +z.
WalkResult walk_through_volumes(const std::string& body_tag) {
    SoldierLevel level([&](engine::Scene& scene, SoldierLevel& l) {
        Enemy& soldier = l.add_soldier(scene, "Soldier");
        // Replaces the "Enemy" tag from add_soldier, so the same walk can be done by a body that
        // must not count.
        soldier.object().set_tag(body_tag);
        soldier.speed = 4.0f;
        for (int i = 0; i < 3; ++i) soldier.waypoint.emplace_back(scene.create_object("Waypoint" + std::to_string(i)));
        const std::vector<std::pair<float, const char*>> volumes = {
            {3.0f, "WayPoints"}, {6.0f, "WayPoints"}, {12.0f, "Untagged"}, {16.0f, "WayPoints"}, {24.0f, "WayPoints"}};
        for (const auto& [z, tag] : volumes) {
            auto& volume = scene.create_object("Volume");
            volume.set_tag(tag);
            volume.transform().set_position(Vec3(0.0f, 1.0f, z));
            auto& box = volume.add_component<engine::BoxCollider>();
            // Wide and high enough that the soldier cannot miss it. The depth of 1 is what the
            // times in the table above rest on: contact at z 3 lasts from z 2 to z 4, or 0.5 s to
            // 1.0 s at 4 units/s.
            box.size = Vec3(4.0f, 4.0f, 1.0f);
            box.is_trigger = true;
        }
    });
    const Enemy& soldier = *level.soldiers[0];
    WalkResult result{{0}, 0, {}};
    // Seven seconds take the soldier to about z 28, beyond the end of the last contact at z 25.
    for (int frame = 0; frame < 7 * 60; ++frame) {
        level.runner.frame();
        if (soldier.currentIndex != result.indices.back()) result.indices.push_back(soldier.currentIndex);
    }
    result.name_lines = level.log.count("Soldier this obj name");
    for (const auto& line : level.log.lines())
        if (line.text.find(" its currenr index") != std::string::npos) result.index_lines.push_back(line.text);
    return result;
}

TEST(EnemyWaypoints, CountsWaypointVolumesOnceEachGuardedForLateExitsAndWraps) {
    const WalkResult walk = walk_through_volumes("Enemy");
    // The volumes at z 3, 16 and 24 count; z 6 falls under the guard and z 12 has the wrong tag.
    // The index reaches 3 only within a frame, so the log has a line for 3 while the sampled
    // values go from 2 straight to 0.
    EXPECT_EQ(walk.indices, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(walk.name_lines, 3u);
    EXPECT_EQ(walk.index_lines,
              (std::vector<std::string>{"1 its currenr index", "2 its currenr index", "3 its currenr index"}));
}

// The volumes are the same as before, so the soldier's own tag is what decides here.
TEST(EnemyWaypoints, ABodyNotTaggedEnemyNeverAdvances) {
    const WalkResult walk = walk_through_volumes("Untagged");
    EXPECT_EQ(walk.indices, std::vector<int>{0});
    EXPECT_EQ(walk.name_lines, 0u);
    EXPECT_TRUE(walk.index_lines.empty());
}

// --- steering ----------------------------------------------------------------

TEST(EnemySteering, TurnsTowardTheCurrentWaypointOnTheHorizontal) {
    // Each case turns from yaw 30 toward a waypoint at yaw 90. A factor of 0.5 covers half of
    // those 60 degrees and ends at 30 + 30 = 60.
    struct Case {
        float rotation_speed;
        bool stopped;
        Vec3 waypoint_at;
        float expected_yaw;  // after one frame of 1/60 s, from yaw 30
    };
    // From (0, 1, 1) the waypoint at (10, 8, 1) lies straight along +x on the ground plane.
    const std::vector<Case> cases = {
        {1.1f, false, Vec3(10.0f, 8.0f, 1.0f), 90.0f},  // factor above 1: faces it at once
        {0.3f, false, Vec3(10.0f, 8.0f, 1.0f), 60.0f},  // factor 0.5: half way
        {1.1f, true, Vec3(10.0f, 8.0f, 1.0f), 30.0f},   // the stop flag skips steering
        {1.1f, false, Vec3(0.0f, 8.0f, 1.0f), 30.0f},   // right overhead: no direction, the facing stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - cases.data()));
        SoldierLevel level([&](engine::Scene& scene, SoldierLevel& l) {
            Enemy& soldier = l.add_soldier(scene, "Soldier");
            soldier._f_rotationSpeed = c.rotation_speed;
            auto& first = scene.create_object("Waypoint0");
            first.transform().set_position(c.waypoint_at);
            soldier.waypoint.emplace_back(first);
            soldier.waypoint.emplace_back(scene.create_object("Waypoint1"));
        });
        Enemy& soldier = *level.soldiers[0];
        level.runner.frame();
        soldier._b_killTheEnemyNow = c.stopped;  // start clears it
        soldier.StartRunningNow();
        EXPECT_TRUE(soldier._b_FollowWayPoint);
        EXPECT_TRUE(SoldierLevel::animator(soldier).get_bool("Running"));
        EXPECT_FALSE(SoldierLevel::animator(soldier).get_bool("idle"));
        // Placed after the start frame, because gravity has already moved the soldier by then.
        // Sharing z 1 with the waypoint makes the wanted yaw exactly 90.
        soldier.object().transform().set_position_and_rotation(Vec3(0.0f, 1.0f, 1.0f),
                                                               engine::math::euler(0.0f, 30.0f, 0.0f));
        level.runner.frame();
        const Vec3 euler = soldier.object().transform().euler_angles();
        EXPECT_NEAR(euler.y, c.expected_yaw, 0.05f);
        // The waypoint lies 7 units higher, yet the soldier must not tilt toward it.
        EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    }
}

TEST(EnemySteering, WalksForwardAlongItsFacingUnlessStopped) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "walking");
        SoldierLevel level([&](engine::Scene& scene, SoldierLevel& l) {
            Enemy& soldier = l.add_soldier(scene, "Soldier");
            soldier.speed = 2.0f;
            // Yaw 90 faces +x, so walking at 2 units/s for one second gives 2 on x and nothing on
            // z. A walk along a fixed world axis would fail here.
            soldier.object().transform().set_euler_angles(Vec3(0.0f, 90.0f, 0.0f));
        });
        Enemy& soldier = *level.soldiers[0];
        level.runner.frame();
        soldier._b_killTheEnemyNow = stopped;  // start clears it
        // Taken after the start frame, so only the measured second counts. Height is left out of
        // the checks because the soldier is subject to gravity.
        const Vec3 from = SoldierLevel::position(soldier);
        level.runner.run_seconds(1.0);
        const Vec3 moved = SoldierLevel::position(soldier) - from;
        EXPECT_NEAR(moved.x, stopped ? 0.0f : 2.0f, 1e-3f);
        EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    }
}

// --- gravity and the controller -------------------------------------------------

TEST(EnemyFalling, FallsEverFasterWhileTheControllerStopsItOnTheGround) {
    SoldierLevel level([](engine::Scene& scene, SoldierLevel& l) {
        Enemy& soldier = l.add_soldier(scene, "Soldier");
        soldier.GravityMult = 2.0f;
        soldier.object().transform().set_position(Vec3(0.0f, 6.0f, 0.0f));
    });
    const Enemy& soldier = *level.soldiers[0];
    const auto& controller = *soldier.object().get_component<engine::CharacterController>();
    level.runner.run_seconds(1.0);
    // Sixty frames at -3 each with GravityMult at 2. Landing does not reset the value, so the next
    // second takes it to -360 while the controller holds the body still.
    EXPECT_NEAR(soldier.fallvelocity, -180.0f, 0.01f);
    EXPECT_TRUE(controller.is_grounded());
    // The controller may settle slightly off the ideal height of 1, hence the wide tolerance. The
    // later check compares with this measured height and can be strict.
    const float rest = SoldierLevel::position(soldier).y;
    EXPECT_NEAR(rest, 1.0f, 0.1f);

    level.runner.run_seconds(1.0);
    EXPECT_NEAR(soldier.fallvelocity, -360.0f, 0.02f);
    EXPECT_FALSE(soldier.isGrounded);  // the scene's flag, which nothing changes
    EXPECT_NEAR(SoldierLevel::position(soldier).y, rest, 1e-3f);
    EXPECT_TRUE(controller.is_grounded());
}

TEST(EnemyFalling, DriftsThroughTheControllerWithFallVelocityInPlaceOfTheDriftsHeight) {
    SoldierLevel level([](engine::Scene& scene, SoldierLevel& l) {
        Enemy& soldier = l.add_soldier(scene, "Soldier");
        soldier.isGrounded = true;
        soldier.Speed = 2.0f;
        // Speed 2 times (1, -0.5) on x and z gives (2, -1) after one second. The 7 must be
        // replaced by the fall velocity, which stays 0 for a grounded soldier; if it were used,
        // the soldier would rise 14 units.
        soldier.moveDirection = Vec3(1.0f, 7.0f, -0.5f);
        soldier.object().transform().set_position(Vec3(0.0f, 3.0f, 0.0f));
    });
    const Enemy& soldier = *level.soldiers[0];
    level.runner.run_seconds(1.0);
    const Vec3 at = SoldierLevel::position(soldier);
    EXPECT_NEAR(at.x, 2.0f, 1e-3f);
    EXPECT_NEAR(at.y, 3.0f, 1e-3f);
    EXPECT_NEAR(at.z, -1.0f, 1e-3f);
    // The replacement is written back into the field itself, not just into the movement of the
    // frame.
    EXPECT_EQ(soldier.moveDirection.y, 0.0f);
    EXPECT_EQ(soldier.fallvelocity, 0.0f);
}

}  // namespace
