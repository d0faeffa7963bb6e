// The look controller on the player's rig (limits, smoothing, time scale,
// kick, sway, camera bob and roll) and the gun holder's rifle switching and
// forwarding.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/runner/headless_runner.h"
#include "game/rifle/BreathMeter.h"
#include "game/rifle/CharacterMotor.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/FPSInputController.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"
#include "game/scenes/player_rig.h"
#include "game/scenes/rifles.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// A world with physics, as the level runs in.
struct PhysicsWorld : engine::World {
    PhysicsWorld() { add_system(std::make_unique<engine::PhysicsSystem>()); }
};

// Elevation of a direction above the horizon, degrees.
float elevation(Vec3 direction) { return std::asin(direction.y) * engine::math::rad_to_deg; }
// Heading of a direction about the up axis, degrees, positive to the right.
float heading(Vec3 direction) { return std::atan2(direction.x, direction.z) * engine::math::rad_to_deg; }

// The rig as the level builds it, run at 50 frames a second (one physics step
// a frame), with the controls off so that the test alone gives look input,
// and a hand without sway unless a test gives it one.
struct Look : ::testing::Test {
    PhysicsWorld world;
    engine::HeadlessRunner runner{world, 0.02f};
    game::PlayerRig rig;
    FPSController* look = nullptr;
    float swayX = 0.0f;
    float swayY = 0.0f;

    void SetUp() override {
        world.load_scene_now("look", [&](engine::Scene& s) { rig = game::build_player_rig(s); });
        rig.input->set_enabled(false);
        look = rig.look.get();
        swayX = look->noiseX;
        swayY = look->noiseY;
        look->noiseX = look->noiseY = 0.0f;
        runner.frame();
    }

    // Look input that moves the targets by these degrees in the next frame.
    void aim_degrees(float yaw, float pitch) {
        look->Aim(Vec2(yaw / look->sensitivityX, pitch / look->sensitivityY));
        runner.frame();
        look->Aim(Vec2(0.0f));
    }
    Vec3 view() const { return rig.pivot->transform().forward(); }
};

TEST_F(Look, YawTargetAccumulatesPastTheLimitWhileTheViewWaitsThere) {
    look->CustomXmaxCameraAngle(-40, 40);
    aim_degrees(50.0f, 0.0f);
    runner.run_frames(60);
    EXPECT_FLOAT_EQ(look->rotationX, 40.0f);
    EXPECT_NEAR(look->rotationXtemp, 50.0f, 1e-3);

    aim_degrees(-5.0f, 0.0f);
    runner.run_frames(60);
    EXPECT_FLOAT_EQ(look->rotationX, 40.0f);
    EXPECT_NEAR(look->rotationXtemp, 45.0f, 1e-3);
    EXPECT_NEAR(heading(view()), 40.0f, 1e-3);

    aim_degrees(-10.0f, 0.0f);
    runner.run_frames(60);
    EXPECT_NEAR(look->rotationX, 35.0f, 1e-3);
    EXPECT_NEAR(heading(view()), 35.0f, 1e-3);

    // The other side holds the same way.
    aim_degrees(-90.0f, 0.0f);
    runner.run_frames(60);
    EXPECT_FLOAT_EQ(look->rotationX, -40.0f);
    EXPECT_NEAR(look->rotationXtemp, -55.0f, 1e-3);
}

TEST_F(Look, PitchInputPastTheLimitIsLostAtOnce) {
    aim_degrees(0.0f, 70.0f);
    EXPECT_FLOAT_EQ(look->rotationYtemp, 60.0f);
    runner.run_frames(60);
    EXPECT_NEAR(look->rotationY, 60.0f, 1e-3);
    EXPECT_NEAR(elevation(view()), 60.0f, 1e-2);

    aim_degrees(0.0f, -5.0f);
    runner.run_frames(60);
    EXPECT_NEAR(look->rotationY, 55.0f, 1e-3);

    aim_degrees(0.0f, -200.0f);
    EXPECT_FLOAT_EQ(look->rotationYtemp, -60.0f);
}

TEST_F(Look, YawReachingAFullTurnSnapsBackToZeroWithItsTarget) {
    for (const float turn : {400.0f, -400.0f}) {
        SCOPED_TRACE(turn);
        aim_degrees(turn, 0.0f);
        bool snapped = false;
        for (int i = 0; i < 30 && !snapped; ++i) {
            runner.frame();
            snapped = look->rotationX == 0.0f;
        }
        EXPECT_TRUE(snapped);
        EXPECT_EQ(look->rotationXtemp, 0.0f);
        runner.run_frames(10);
        EXPECT_EQ(look->rotationX, 0.0f);
    }
}

TEST_F(Look, TimeScaleZeroFreezesTheViewButTheKickStillSettles) {
    aim_degrees(20.0f, 10.0f);
    runner.run_frames(5);
    const float yaw = look->rotationX;
    const float pitch = look->rotationY;
    ASSERT_GT(yaw, 15.0f);

    world.clock().set_time_scale(0.0f);
    look->Noise = true;
    look->Stun(10.0f);
    look->Aim(Vec2(3.0f, -3.0f));
    runner.run_frames(40);
    EXPECT_EQ(look->rotationX, yaw);
    EXPECT_EQ(look->rotationY, pitch);
    EXPECT_NEAR(look->stunY, 10.0f * std::pow(0.95f, 40.0f), 1e-3);
    EXPECT_NEAR(elevation(view()), pitch + look->stunY, 1e-2);
}

TEST_F(Look, StunRaisesTheViewByNineAndAHalfOnTheNextUpdateAndHalvesInAboutFourteenFrames) {
    look->Stun(10.0f);
    runner.frame();
    EXPECT_FLOAT_EQ(look->stunY, 9.5f);
    EXPECT_NEAR(elevation(view()), 9.5f, 1e-3);

    runner.run_frames(13);
    EXPECT_NEAR(look->stunY, 5.0f, 0.15f);

    // A new kick replaces what is left of the old one.
    look->Stun(2.0f);
    runner.frame();
    EXPECT_FLOAT_EQ(look->stunY, 1.9f);
}

TEST(LookClampAngle, WrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    const std::vector<Case> cases{
        {-370.0f, -60.0f, 60.0f, -10.0f},    // -10 after the wrap, inside the limits
        {725.0f, -360.0f, 360.0f, 360.0f},   // 365 after one wrap, then clamped
        {-725.0f, -360.0f, 360.0f, -360.0f}, // -365 after one wrap, then clamped
        {370.0f, 0.0f, 360.0f, 10.0f},
        {-360.0f, -400.0f, 400.0f, -360.0f}, // exactly -360 is not wrapped
        {50.0f, -40.0f, 40.0f, 40.0f},
        {-50.0f, -40.0f, 40.0f, -40.0f},
        {12.5f, -40.0f, 40.0f, 12.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(FPSController::ClampAngle(c.angle, c.min, c.max), c.expected);
    }
}

// Without input the aim only sways about where it was left, never drifts
// away: a small figure of eight through the scope and a fifth of it without.
TEST_F(Look, WithoutInputTheAimSwaysWithinItsAmplitudeAndNeverDrifts) {
    look->noiseX = swayX;
    look->noiseY = swayY;
    for (const bool scoped : {true, false}) {
        SCOPED_TRACE(scoped);
        look->Noise = scoped;
        runner.run_frames(100);  // the sway eases to this scope's strength
        const float share = scoped ? 1.0f : look->unscopedSway;
        Vec2 largest{0.0f};
        for (int i = 0; i < 60 * 50; ++i) {  // a minute
            runner.frame();
            largest = glm::max(largest, glm::abs(Vec2(heading(view()), elevation(view()))));
        }
        EXPECT_LE(largest.x, swayX * share * 1.01f);
        EXPECT_GT(largest.x, swayX * share * 0.9f);
        EXPECT_LE(largest.y, swayY * share * 1.01f);
        EXPECT_GT(largest.y, swayY * share * 0.9f);
        EXPECT_EQ(look->rotationXtemp, 0.0f);
        EXPECT_EQ(look->rotationYtemp, 0.0f);
    }
}

// Held, the breath steadies the scope to a tenth of its sway for four
// seconds; then the player is winded: the sway comes back stronger, holding
// does nothing, and only a full meter lets the breath be held again.
TEST_F(Look, HoldingTheBreathSteadiesTheScopeUntilItRunsOutThenTheSwayComesBackStronger) {
    look->noiseX = swayX;
    look->noiseY = swayY;
    look->Noise = true;
    runner.run_frames(100);
    const auto largest_sway_over = [&](float seconds) {
        float largest = 0.0f;
        for (int i = 0; i < static_cast<int>(seconds * 50.0f); ++i) {
            runner.frame();
            largest = std::max({largest, std::abs(heading(view())), std::abs(elevation(view()))});
        }
        return largest;
    };

    look->Holdbreath(0.0f);
    runner.run_frames(50);  // the sway calms within a second
    EXPECT_TRUE(look->breathHeld);
    EXPECT_LE(largest_sway_over(2.5f), swayX * look->heldBreathSway * 1.1f);
    EXPECT_NEAR(look->breath.level, 1.0f - 3.5f / look->breath.holdSeconds, 0.01f);

    runner.run_frames(30);  // past four seconds
    EXPECT_FALSE(look->breathHeld);
    EXPECT_TRUE(look->breath.winded);
    EXPECT_GT(largest_sway_over(2.0f), swayX * 1.5f);  // still asking to hold, to no avail
    EXPECT_FALSE(look->breathHeld);

    look->Holdbreath(1.0f);
    const float refill = 1.0f / look->breath.refillPerSecond;
    runner.run_frames(static_cast<int>((refill - 2.0f) * 50.0f) - 10);
    EXPECT_TRUE(look->breath.winded);
    runner.run_frames(20);
    EXPECT_FALSE(look->breath.winded);
    EXPECT_FLOAT_EQ(look->breath.level, 1.0f);
    look->Holdbreath(0.0f);
    runner.frame();
    EXPECT_TRUE(look->breathHeld);
}

TEST(BreathMeter, DrainsWhileHeldRefillsOtherwiseAndWindedWaitsForAFullMeter) {
    BreathMeter breath;
    breath.holdSeconds = 4.0f;
    breath.refillPerSecond = 0.25f;
    struct Step {
        float dt;
        bool hold;
        bool held;
        float level;
        bool winded;
    };
    const Step steps[] = {
        {1.0f, true, true, 0.75f, false},   // a second of the four
        {2.0f, false, false, 1.0f, false},  // refilled, and no further
        {3.0f, true, true, 0.25f, false},
        {1.5f, true, false, 0.0f, true},    // runs dry
        {2.0f, true, false, 0.5f, true},    // refills even while the player asks
        {1.0f, false, false, 0.75f, true},
        {1.0f, false, false, 1.0f, false},  // full: no longer winded
        {0.5f, true, true, 0.875f, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.dt << " " << s.hold);
        EXPECT_EQ(breath.Step(s.dt, s.hold), s.held);
        EXPECT_FLOAT_EQ(breath.level, s.level);
        EXPECT_EQ(breath.winded, s.winded);
    }
}

TEST_F(Look, RotationDifIsTheCameraTurnOfTheLastFrame) {
    look->Aim(Vec2(3.0f / look->sensitivityX, 0.0f));
    runner.frame();
    EXPECT_NEAR(look->rotationDif.y, 1.0f, 1e-3);  // a third of the way to the target
    look->Aim(Vec2(0.0f));
    runner.frame();
    EXPECT_NEAR(look->rotationDif.y, 2.0f / 3.0f, 1e-3);
    runner.run_frames(60);
    EXPECT_NEAR(look->rotationDif.y, 0.0f, 1e-3);
    EXPECT_NEAR(look->lastRotation.y, 3.0f, 1e-3);
}

TEST_F(Look, RestingCameraBobsUpAndTheRollKickDecaysWithinASecond) {
    runner.run_frames(200);
    const engine::Transform& camera = rig.view_camera->transform();
    EXPECT_NEAR(camera.local_position().x, 0.0f, 1e-4);
    EXPECT_NEAR(camera.local_position().y, 0.3f, 1e-4);

    look->CameraForceRotation(Vec3(0.0f, 0.0f, 20.0f));
    runner.run_frames(10);
    const float roll = camera.local_euler_angles().z;
    EXPECT_GT(roll, 1.0f);
    EXPECT_LT(roll, 20.0f);
    runner.run_frames(40);  // one second of physics steps in all
    EXPECT_LT(look->localCameraRotationOffset.z, 0.05f * 20.0f);
    EXPECT_GT(look->localCameraRotationOffset.z, 0.0f);
}

TEST_F(Look, MoveRescalesTheDirectionAndTurnsItByTheYawOnly) {
    aim_degrees(90.0f, 30.0f);
    runner.run_frames(60);
    const auto& motor = *rig.root->get_component<CharacterMotor>();

    look->Move(Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(motor.inputMoveDirection.x, 1.0f, 1e-3);
    EXPECT_NEAR(motor.inputMoveDirection.y, 0.0f, 1e-3);
    EXPECT_NEAR(motor.inputMoveDirection.z, 0.0f, 1e-3);

    look->Move(Vec3(0.0f, 0.0f, 0.5f));
    EXPECT_NEAR(engine::math::magnitude(motor.inputMoveDirection), 0.25f, 1e-4);
    EXPECT_EQ(look->direction, Vec3(0.0f, 0.0f, 0.5f));
    look->Move(Vec3(0.0f, 0.0f, 3.0f));
    EXPECT_NEAR(engine::math::magnitude(motor.inputMoveDirection), 1.0f, 1e-4);
    look->Move(Vec3(0.0f));
    EXPECT_EQ(motor.inputMoveDirection, Vec3(0.0f));
}

TEST_F(Look, BoostDecaysTowardsOneWithGameTimeAndJumpReachesTheMotor) {
    const auto& motor = *rig.root->get_component<CharacterMotor>();
    look->Boost(1.7f);
    runner.frame();
    EXPECT_NEAR(motor.boostMults, 1.7f - 0.7f * 0.02f, 1e-5);
    look->Jump(true);
    EXPECT_TRUE(motor.inputJump);
    look->Jump(false);
    EXPECT_FALSE(motor.inputJump);
}

TEST_F(Look, HideGunSwitchesTheRifleCameraAndDoesNothingWithoutOne) {
    auto& rifle_camera = *rig.rifle_camera->get_component<engine::Camera>();
    look->HideGun(false);
    EXPECT_FALSE(rifle_camera.enabled());
    look->HideGun(true);
    EXPECT_TRUE(rifle_camera.enabled());
    look->GunView.reset();
    engine::LogCapture log;
    look->HideGun(false);
    EXPECT_TRUE(rifle_camera.enabled());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Look, DoItSomeLatePutsThePivotAtItsPreBuiltRotation) {
    look->DoItSomeLate();
    EXPECT_NEAR(engine::math::angle(rig.pivot->transform().local_rotation(), engine::math::euler(60.0f, 88.5f, 0.0f)),
                0.0f, 1e-2);
}

// A bare rig object built by hand: the controller finds its camera and
// motor itself and turns its own object when it has no pivot.
TEST(LookStart, FindsCameraAndMotorFreezesTheBodyAndTurnsItsOwnObjectFromItsRotation) {
    PhysicsWorld world;
    engine::HeadlessRunner runner{world, 0.02f};
    FPSController* look = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Camera* camera = nullptr;
    world.load_scene_now("bare", [&](engine::Scene& s) {
        engine::Object& root = s.create_object("Player");
        root.transform().set_local_rotation(engine::math::euler(0.0f, 30.0f, 0.0f));
        body = &root.add_component<engine::Rigidbody>();
        root.add_component<engine::CharacterController>();
        root.add_component<CharacterMotor>();
        look = &root.add_component<FPSController>();
        look->noiseX = look->noiseY = 0.0f;
        camera = &s.create_object("Eye", &root).add_component<engine::Camera>();
    });
    runner.frame();
    EXPECT_EQ(look->FPSCamera.get(), camera);
    EXPECT_TRUE(look->motor);
    EXPECT_TRUE(body->freeze_rotation);

    look->Aim(Vec2(10.0f / look->sensitivityX, 0.0f));
    runner.frame();
    look->Aim(Vec2(0.0f));
    runner.run_frames(60);
    EXPECT_NEAR(heading(look->transform().forward()), 40.0f, 1e-2);
}

// The holder with three bare rifles under the rig's rifle node.
struct Holder : ::testing::Test {
    PhysicsWorld world;
    engine::HeadlessRunner runner{world, 0.02f};
    game::PlayerRig rig;
    GunHanddle* holder = nullptr;
    std::vector<Gun*> rifles;

    void load(bool list_rifles) {
        world.load_scene_now("holder", [&](engine::Scene& s) {
            rig = game::build_player_rig(s);
            for (int i = 0; i < 3; ++i) {
                auto& gun = s.create_object("Rifle" + std::to_string(i), rig.rifle_parent.get()).add_component<Gun>();
                gun.ZoomFOVLists = {40.0f, 20.0f, 10.0f};
                rifles.push_back(&gun);
                if (list_rifles) rig.holder->Guns.emplace_back(gun);
            }
        });
        holder = rig.holder.get();
        runner.frame();
    }
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (const Gun* gun : rifles) out.push_back(gun->object().active_self() && gun->Active);
        return out;
    }
};

TEST_F(Holder, StartFindsTheRiflesInHierarchyOrderHandsThemTheCameraAndShowsTheFirst) {
    load(false);
    ASSERT_EQ(holder->Guns.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(holder->Guns[i].get(), rifles[i]);
        EXPECT_EQ(rifles[i]->NormalCamera, holder->FPScamera);
        EXPECT_FLOAT_EQ(rifles[i]->fovTemp, 60.0f);
    }
    EXPECT_EQ(holder->CurrentGun.get(), rifles[0]);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(Holder, SwitchingWrapsFromTheLastToTheFirstAndAnUnknownIndexShowsNone) {
    load(true);
    holder->SwitchGun(2);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    holder->SwitchGun();
    EXPECT_EQ(holder->GunIndex, 0);
    EXPECT_EQ(holder->CurrentGun.get(), rifles[0]);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    holder->SwitchGun();
    EXPECT_EQ(holder->GunIndex, 1);

    holder->SwitchGun(3);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(holder->GunIndex, 1);
    EXPECT_EQ(holder->CurrentGun.get(), rifles[1]);
    holder->SwitchGun(-1);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(Holder, WithTheViewCameraDisabledSwitchingDoesNothingAtAll) {
    load(true);
    holder->FPScamera->set_enabled(false);
    holder->SwitchGun(1);
    holder->SwitchGun();
    EXPECT_EQ(holder->GunIndex, 0);
    EXPECT_EQ(holder->CurrentGun.get(), rifles[0]);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(Holder, ForwardsToTheCurrentRifle) {
    load(true);
    Gun& gun = *rifles[0];
    holder->Zoom();
    EXPECT_TRUE(gun.Zooming);
    holder->Zoom();
    EXPECT_FALSE(gun.Zooming);

    holder->OffsetAdjust(Vec2(1.0f, 0.0f));
    holder->OffsetAdjust(Vec2(0.0f, -1.0f));
    EXPECT_EQ(gun.Offset, Vec2(1.0f, -1.0f));

    holder->ZoomToggle();
    EXPECT_TRUE(gun.Zooming);
    EXPECT_EQ(gun.IndexZoom, 1);

    holder->HoldBreath(0);
    EXPECT_EQ(rig.look->breathHolderValtarget, 0.0f);

    gun.gunState = gun_state::cooldown;
    holder->Reload();
    EXPECT_EQ(gun.gunState, gun_state::cooldown);
    EXPECT_EQ(gun.AmmoIn, 1);
    gun.gunState = gun_state::ready;
    gun.Clip = 12;
    holder->Reload();
    EXPECT_EQ(gun.gunState, gun_state::reload_requested);
    EXPECT_EQ(gun.AmmoIn, 0);
    EXPECT_EQ(gun.Clip, 0);
}

// The wheel moves the scope one zoom step from where it is, within the
// rifle's zoom list; step 0 is the scope lowered.
TEST_F(Holder, ZoomAdjustStepsFromTheCurrentZoomAndNeedsAnActiveRifle) {
    load(true);
    Gun& gun = *rifles[0];
    struct Case {
        std::vector<float> zooms;
        bool zooming;
        int index, delta;
        bool zooming_after;
        int index_after;
    };
    const std::vector<Case> cases{
        {{40.0f, 20.0f, 10.0f}, false, 0, 1, true, 1},   // up from unscoped raises the scope
        {{40.0f, 20.0f, 10.0f}, false, 2, 1, true, 1},   // a stale index of a lowered scope counts as 0
        {{40.0f, 20.0f, 10.0f}, true, 1, 1, true, 2},
        {{40.0f, 20.0f, 10.0f}, true, 2, 1, true, 2},    // no step beyond the last
        {{40.0f, 20.0f, 10.0f}, true, 2, -1, true, 1},
        {{40.0f, 20.0f, 10.0f}, true, 1, -1, false, 0},  // down from the first step lowers it
        {{40.0f, 20.0f, 10.0f}, false, 0, -1, false, 0},
        {{30.0f}, false, 0, 1, false, 0},                // no scoped step at all
        {{}, false, 0, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zooming << " " << c.index << " " << c.delta);
        gun.ZoomFOVLists = c.zooms;
        gun.Zooming = c.zooming;
        gun.IndexZoom = c.index;
        holder->ZoomAdjust(c.delta);
        EXPECT_EQ(gun.Zooming, c.zooming_after);
        EXPECT_EQ(gun.IndexZoom, c.index_after);
    }
    gun.ZoomFOVLists = {40.0f, 20.0f, 10.0f};
    gun.Zooming = false;
    gun.IndexZoom = 0;
    gun.Active = false;
    holder->ZoomAdjust(1);
    EXPECT_FALSE(gun.Zooming);
    EXPECT_EQ(gun.IndexZoom, 0);
}

TEST(HolderWithoutRifles, EveryRequestDoesNothing) {
    PhysicsWorld world;
    engine::HeadlessRunner runner{world, 0.02f};
    game::PlayerRig rig;
    world.load_scene_now("empty", [&](engine::Scene& s) { rig = game::build_player_rig(s); });
    engine::LogCapture log;
    runner.frame();
    GunHanddle& holder = *rig.holder;
    holder.Shoot();
    holder.Zoom();
    holder.ZoomToggle();
    holder.ZoomAdjust(1);
    holder.Reload();
    holder.OffsetAdjust(Vec2(1.0f));
    holder.HoldBreath(0);
    holder.SwitchGun();
    runner.frame();
    EXPECT_FALSE(holder.CurrentGun);
    EXPECT_TRUE(log.lines().empty());
}


// The rig as the level fills it: the eight rifles built under the rifle node
// and handed to the holder.
TEST(RigWithRifles, ShowsOneRifleOnTheRifleLayerAndTheScopeNarrowsTheViewAndHidesTheModel) {
    PhysicsWorld world;
    world.add_system(std::make_unique<engine::AnimationSystem>());
    engine::HeadlessRunner runner{world, 0.02f};
    game::PlayerRig rig;
    world.load_scene_now("rig", [&](engine::Scene& s) {
        rig = game::build_player_rig(s);
        rig.holder->Guns = game::build_rifles(*rig.rifle_parent, {});
    });
    engine::LogCapture log;
    runner.run_frames(30);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;

    GunHanddle& holder = *rig.holder;
    ASSERT_EQ(holder.Guns.size(), 8u);
    int shown = 0;
    for (const auto& gun : holder.Guns) shown += gun->object().active_in_hierarchy() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    Gun& gun = *holder.CurrentGun;
    EXPECT_EQ(gun.object().layer(), game::rifle_layer);
    auto& view = *rig.view_camera->get_component<engine::Camera>();
    auto& rifle_view = *rig.rifle_camera->get_component<engine::Camera>();
    EXPECT_FALSE(view.draws_layer(game::rifle_layer));
    EXPECT_TRUE(view.draws_layer(0));
    EXPECT_TRUE(rifle_view.draws_layer(game::rifle_layer));
    EXPECT_FALSE(rifle_view.draws_layer(0));
    EXPECT_EQ(engine::Camera::main(world), &view);

    ASSERT_GE(gun.ZoomFOVLists.size(), 2u);
    holder.Zoom();
    holder.ZoomAdjust(1);
    runner.run_frames(120);
    EXPECT_NEAR(view.field_of_view, gun.ZoomFOVLists[1], 0.01f);
    EXPECT_FALSE(rifle_view.enabled());
    EXPECT_TRUE(rig.look->Noise);

    holder.Zoom();
    runner.run_frames(120);
    EXPECT_NEAR(view.field_of_view, 60.0f, 0.01f);
    EXPECT_TRUE(rifle_view.enabled());
}


// The rifle's centre ray leaves the view camera, which sits inside the
// shooter's own capsule: looking level or steeply down, the ray reaches what
// is in front of the player, never the player.
TEST(RigCapsule, TheCentreRayFromTheViewCameraNeverStrikesTheShooter) {
    PhysicsWorld world;
    engine::HeadlessRunner runner{world, 0.02f};
    game::PlayerRig rig;
    world.load_scene_now("spot", [&](engine::Scene& s) {
        rig = game::build_player_rig(s);
        rig.input->set_enabled(false);
        auto& ground = s.create_object("Ground").add_component<engine::BoxCollider>();
        ground.size = {100.0f, 1.0f, 100.0f};
        ground.center = {0.0f, -0.5f, 0.0f};
        auto& rock = s.create_object("Rock").add_component<engine::BoxCollider>();
        rock.center = {0.0f, 1.5f, 20.0f};
    });
    runner.run_frames(60);  // the camera settles at its resting bob
    auto* physics = engine::PhysicsSystem::of(world);
    auto& camera = *rig.view_camera->get_component<engine::Camera>();

    for (const float pitch : {0.0f, -60.0f}) {
        SCOPED_TRACE(pitch);
        rig.look->Aim(Vec2(0.0f, (pitch - rig.look->rotationYtemp) / rig.look->sensitivityY));
        runner.frame();
        rig.look->Aim(Vec2(0.0f));
        runner.run_frames(60);
        const engine::Ray ray = camera.viewport_point_to_ray({0.5f, 0.5f});
        const auto hit = physics->raycast(ray.origin, ray.direction);
        ASSERT_TRUE(hit);
        EXPECT_NE(hit->object.get(), rig.root.get());
        EXPECT_EQ(hit->object->name(), pitch == 0.0f ? "Rock" : "Ground");
    }
}

}  // namespace
