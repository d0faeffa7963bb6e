// The sniper rifle: fire rate, the bolt-action and semi-automatic fire cycles,
// reloads, the scope's zoom steps and field of view, sounds in slow motion,
// bullets and their count, activation, the kill prediction, the sway on the
// real rig, and the eight rifles the rifle table builds.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/animation/clip_player.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/runner/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Hit_Body.h"
#include "game/mission/gunCustom.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/GunHanddle.h"
#include "game/rifle/Gun.h"
#include "game/scenes/game_world.h"
#include "game/scenes/player_rig.h"
#include "game/scenes/rifle_table.h"
#include "game/scenes/rifles.h"

namespace {

using engine::Object;
using engine::Vec3;

// Compares the full name. Spawned copies carry the suffix "(Clone)", so a template named "Bullet"
// is not counted as a bullet that was fired.
int count_named(const engine::World& world, const std::string& name) {
    int n = 0;
    world.scene().for_each_object([&](Object& o) { n += o.name() == name ? 1 : 0; });
    return n;
}

// The samples are all zero, so the sound is silent but has a length. At 44.1 kHz, 44100 samples
// last one second, long enough to be still playing right after the shot.
std::shared_ptr<const engine::AudioClip> one_second_sound(const char* name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->samples.assign(44100, 0);
    return clip;
}

// A mission controller that only counts bullets: disabled, so the mission
// itself never runs, but found by the rifle like the level's own.
gunCustom& bullet_counter(engine::Scene& scene) {
    Object& o = scene.create_object("gunCustom");
    auto& mission = o.add_component<gunCustom>();
    mission.set_enabled(false);
    mission._t_availableAndShootBullets = o.add_component<engine::Text>();
    mission._img_RemainingBullets = o.add_component<engine::Image>();
    mission._btn_shootButton = o.add_component<engine::Button>();
    // Far more than a test here fires, the largest being 40 in one shot, so the counter does not
    // reach its last bullet and the handling that goes with it.
    mission._i_availableBullets = 1000;
    return mission;
}

// A view camera tagged MainCamera at the origin looking along +Z, the bullet
// counter, and one rifle under the camera with the four clips and an audio
// source. There is no look controller, so nothing sways or kicks.
struct RifleRange : ::testing::Test {
    engine::World world;
    // The runner keeps working on the world above, which must therefore be declared first: members
    // are built in this order and destroyed in reverse. A step of 1/60 s is the unit behind the
    // frame counts and tolerances below.
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    // Camera, gun and mission are set anew by load(), so after a second load they point into the
    // new scene. The two templates are made once in the constructor and serve for all loads.
    engine::Handle<engine::Camera> camera;
    engine::Handle<Gun> gun;
    engine::Handle<gunCustom> mission;
    engine::Handle<Object> bullet;
    engine::Handle<Object> shell;

    // The tests derive their expected times from these lengths: the case leaves at 0.35 of the
    // bolt clip, a round is chambered at 0.9 of it, and a reload is done at 0.8 of the reload
    // clip.
    static constexpr float bolt_clip = 1.0f;
    static constexpr float reload_clip = 2.0f;

    RifleRange() {
        game::prepare_world(world);
        bullet = world.templates().create_object("Bullet");
        Object& case_template = world.templates().create_object("Shell");
        // Without gravity the case moves by the ejection alone, so its sideways path can be
        // checked.
        case_template.add_component<engine::Rigidbody>().use_gravity = false;
        shell = case_template;
    }

    // Builds a new scene with a standard rifle, then lets configure change its fields and more add
    // further objects, and finally runs one frame so the components can start. A test that loads
    // in a loop begins each case with a new rifle, no bullets and a bullet count of zero.
    void load(const std::function<void(Gun&)>& configure = {},
              const std::function<void(engine::Scene&)>& more = {}) {
        world.load_scene_now("RifleRange", [&](engine::Scene& scene) {
            mission = bullet_counter(scene);
            Object& view = scene.create_object("View");
            view.set_tag("MainCamera");
            auto& cam = view.add_component<engine::Camera>();
            cam.field_of_view = 60.0f;
            camera = cam;
            Object& rifle = scene.create_object("Rifle", &view);
            rifle.transform().set_local_position({0.2f, -0.25f, 0.6f});
            Object& port = scene.create_object("ShellSpawn", &rifle);
            port.transform().set_local_position({0.05f, 0.0f, 0.0f});
            auto& g = rifle.add_component<Gun>();
            g.ShellSpawn = port;
            g.NormalCamera = cam;
            g.Bullets = bullet;
            g.BulletNum = 1;
            // Index 0 is the unscoped view and the last index the closest zoom, so the valid range
            // here is 0 to 2.
            g.ZoomFOVLists = {60.0f, 30.0f, 10.0f};
            auto& clips = rifle.add_component<engine::ClipPlayer>();
            clips.add_clip("Idle", 2.0f, engine::WrapMode::loop);
            clips.add_clip("Shoot", 0.5f, engine::WrapMode::once);
            clips.add_clip("Bolt", bolt_clip, engine::WrapMode::once);
            clips.add_clip("Reload", reload_clip, engine::WrapMode::once);
            rifle.add_component<engine::AudioSource>();
            if (configure) configure(g);
            if (more) more(scene);
            gun = g;
        });
        runner.frame();
    }

    int bullets_spawned() const { return count_named(world, "Bullet(Clone)"); }
    int shells_spawned() const { return count_named(world, "Shell(Clone)"); }
    engine::ClipPlayer& clips() const { return *gun->object().get_component<engine::ClipPlayer>(); }
    // This is the game clock, which follows the time scale, not the time the runner has been
    // stepping.
    double now() { return world.clock().time(); }
    // Runs frames until `done` holds; returns the game seconds it took, or -1.
    double seconds_until(const std::function<bool()>& done, double limit = 10.0) {
        const double start = now();
        // The limit is turned into frames by the real step: 10 s at 1/60 s are about 600. The
        // extra frame makes up for what the cast to int cuts off.
        const bool held = runner.run_until(done, static_cast<int>(limit / runner.real_step()) + 1);
        return held ? now() - start : -1.0;
    }
};

// --- fire rate and fire cycle -------------------------------------------------------

TEST_F(RifleRange, AShotExactlyFireRateAfterTheLastIsRefusedAndOneAMomentLaterFires) {
    // Steps of an eighth of a second keep the game clock exact.
    runner.set_real_step(0.125f);
    // A semi-automatic rifle is ready again straight after a shot, so the fire rate is the one
    // thing left that can refuse the second one.
    load([](Gun& g) {
        g.SemiAuto = true;
        g.FireRate = 0.5f;
    });
    // Together with the frame inside load this passes more than half a second, so the first shot
    // is not held back by the fire rate.
    runner.run_frames(4);
    gun->Shoot();
    ASSERT_EQ(bullets_spawned(), 1);
    runner.run_frames(4);  // exactly FireRate later
    gun->Shoot();
    EXPECT_EQ(bullets_spawned(), 1);
    EXPECT_EQ(gun->Clip, 29);
    // One more step makes it 0.625 s since the shot. The gap has to be longer than FireRate; being
    // equal to it is not enough.
    runner.frame();
    gun->Shoot();
    EXPECT_EQ(bullets_spawned(), 2);
    EXPECT_EQ(gun->Clip, 28);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_EQ(gun->gunState, gun_state::ready);
}

// Follows one shot through its states: cooldown, bolt_cycle, ready. The magazine gives up its
// round when the bolt cycle begins, yet the chamber counts as loaded only near the end of it, so
// in between Clip is already lower while AmmoIn is still 0.
TEST_F(RifleRange, BoltActionShotCoolsDownWorksTheBoltEjectsTheCaseAndChambersARound) {
    load([this](Gun& g) {
        g.Clip = 5;
        g.Shell = shell;
    });
    runner.run_frames(30);
    gun->Shoot();
    EXPECT_EQ(gun->gunState, gun_state::cooldown);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(gun->Clip, 5);
    EXPECT_TRUE(clips().is_playing("Shoot"));

    runner.run_frames(20);
    gun->Shoot();  // past FireRate, but cooling down
    EXPECT_EQ(bullets_spawned(), 1);

    const double cooldown = seconds_until([&] { return gun->gunState == gun_state::bolt_cycle; });
    // The cool-down lasts 0.8 s from the shot, and 20 frames of it, 0.333 s, have passed. That
    // leaves 0.467 s, give or take one and a half frames.
    EXPECT_NEAR(cooldown, 0.8 - 20.0 / 60.0, 1.5 / 60.0);
    EXPECT_EQ(gun->Clip, 4);
    EXPECT_EQ(clips().current_clip(), "Bolt");
    EXPECT_EQ(shells_spawned(), 0);

    const double to_case = seconds_until([&] { return shells_spawned() == 1; });
    EXPECT_NEAR(to_case, 0.35 * bolt_clip, 1.5 / 60.0);
    EXPECT_TRUE(gun->boltout);
    EXPECT_EQ(gun->gunState, gun_state::bolt_cycle);
    EXPECT_EQ(gun->AmmoIn, 0);

    const double to_chamber = seconds_until([&] { return gun->gunState == gun_state::ready; });
    // Both waits are added because the chambering time counts from the start of the bolt cycle,
    // not from the ejected case: 0.35 s and then another 0.55 s make 0.9 s.
    EXPECT_NEAR(to_case + to_chamber, 0.9 * bolt_clip, 1.5 / 60.0);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_EQ(clips().current_clip(), "Idle");
    // The bolt has closed and still a single case is there: one cycle ejects one case.
    EXPECT_EQ(shells_spawned(), 1);
    gun->Shoot();
    EXPECT_EQ(bullets_spawned(), 2);
}

TEST_F(RifleRange, EmptyMagazineShotReloadsAtOnceAndTheNextShotWaitsForABoltCycleThatTakesOneRound) {
    // The magazine is empty but a round is in the chamber from the start, so one shot is possible.
    // An empty magazine sends that shot to a reload instead of the cool-down.
    load([](Gun& g) {
        g.Clip = 0;
        g.ClipSize = 30;
    });
    runner.run_frames(30);
    gun->Shoot();
    EXPECT_EQ(bullets_spawned(), 1);
    EXPECT_EQ(gun->gunState, gun_state::reload_requested);  // not the cool-down
    EXPECT_EQ(gun->AmmoIn, 0);

    runner.frame();
    EXPECT_EQ(gun->gunState, gun_state::reloading);
    EXPECT_EQ(clips().current_clip(), "Reload");
    // The reload ends at 0.8 of its clip, 1.6 s for the 2 s clip used here.
    const double reload = seconds_until([&] { return gun->gunState != gun_state::reloading; });
    EXPECT_NEAR(reload, 0.8 * reload_clip, 1.5 / 60.0);
    EXPECT_EQ(gun->Clip, 30);
    // Reloading fills the magazine and not the chamber. The rifle needs a bolt cycle, which takes
    // one of the 30 rounds, before it can fire again.
    EXPECT_EQ(gun->AmmoIn, 0);

    runner.frame();
    EXPECT_EQ(gun->gunState, gun_state::bolt_cycle);
    EXPECT_EQ(gun->Clip, 29);
    gun->Shoot();
    EXPECT_EQ(bullets_spawned(), 1);
    const double bolt = seconds_until([&] { return gun->gunState == gun_state::ready; });
    EXPECT_NEAR(bolt, 0.9 * bolt_clip, 1.5 / 60.0);
    EXPECT_EQ(gun->AmmoIn, 1);
    gun->Shoot();
    EXPECT_EQ(bullets_spawned(), 2);
    // The count stays at 29 because this shot used the chambered round; the next one leaves the
    // magazine when its own bolt cycle starts.
    EXPECT_EQ(gun->Clip, 29);
}

TEST_F(RifleRange, SemiAutomaticChambersTheNextRoundAtOnceAndEjectsTheCaseWithTheShot) {
    load([this](Gun& g) {
        g.SemiAuto = true;
        g.Clip = 2;
        g.Shell = shell;
    });
    runner.run_frames(30);
    // The shot uses the chambered round and takes the next from the magazine in the same call, so
    // Clip falls from 2 to 1 while AmmoIn is 1 again.
    gun->Shoot();
    EXPECT_EQ(gun->gunState, gun_state::ready);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_EQ(gun->Clip, 1);
    EXPECT_EQ(shells_spawned(), 1);
    // The case flies out to the right of its spawn point.
    const float port_x = gun->ShellSpawn->transform().position().x;
    // A few frames of flight are needed, since the case starts at the port and has not moved right
    // after the shot.
    runner.run_frames(10);
    Object* case_object = world.find("Shell(Clone)");
    ASSERT_NE(case_object, nullptr);
    EXPECT_GT(case_object->transform().position().x, port_x + 1e-3f);

    runner.run_frames(30);
    gun->Shoot();  // chambers the magazine's last round, and the empty magazine asks for a reload
    EXPECT_EQ(gun->gunState, gun_state::reload_requested);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_EQ(gun->Clip, 0);
    // 1.8 s is past the end of the reload at 1.6 s.
    runner.run_seconds(0.9 * reload_clip);
    // The chambered round stays, so no bolt cycle follows this reload.
    EXPECT_EQ(gun->gunState, gun_state::ready);
    EXPECT_EQ(gun->Clip, gun->ClipSize);
    // After a reload with an empty chamber the bolt cycle begins one frame later. This extra frame
    // would show it and the round it takes.
    runner.frame();
    EXPECT_EQ(gun->gunState, gun_state::ready);
    EXPECT_EQ(gun->Clip, gun->ClipSize);
}

TEST_F(RifleRange, ReloadOnlyFromReadyAndItDiscardsTheRoundsLeft) {
    load([](Gun& g) { g.Clip = 7; });
    runner.run_frames(30);
    gun->Shoot();
    gun->Reload();  // cooling down: ignored
    EXPECT_EQ(gun->gunState, gun_state::cooldown);
    EXPECT_EQ(gun->Clip, 7);

    // Waits for the complete cycle, so a round is in the chamber and 6 are left in the magazine
    // when the reload is asked for.
    ASSERT_GT(seconds_until([&] { return gun->gunState == gun_state::ready && gun->AmmoIn == 1; }), 0.0);
    gun->Reload();
    EXPECT_EQ(gun->gunState, gun_state::reload_requested);
    // Both the chambered round and the magazine are given up at the request, before the reload
    // itself has begun.
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(gun->Clip, 0);
    runner.frame();
    EXPECT_EQ(gun->gunState, gun_state::reloading);
    EXPECT_FALSE(gun->Zooming);
}

TEST_F(RifleRange, ReloadRefillsFromThePackOrWithoutLimit) {
    struct Case {
        bool infinity;
        int pack, clip_size;
        int clip_after, pack_after;
    };
    // The pack fills the magazine as far as it reaches: 20 rounds for a size of 30 give 20 and
    // leave 0, while 90 give 30 and leave 60. The 3 rounds still in the magazine do not go back to
    // the pack. With infinite ammo the pack is not touched.
    for (const Case c : {Case{false, 20, 30, 20, 0}, Case{false, 90, 30, 30, 60}, Case{false, 30, 30, 30, 0},
                         Case{true, 0, 30, 30, 0}}) {
        SCOPED_TRACE("pack " + std::to_string(c.pack) + (c.infinity ? " infinite" : ""));
        load([&](Gun& g) {
            g.InfinityAmmo = c.infinity;
            g.AmmoPack = c.pack;
            g.ClipSize = c.clip_size;
            g.Clip = 3;
        });
        gun->Reload();
        runner.frame();
        ASSERT_EQ(gun->gunState, gun_state::reloading);
        ASSERT_GT(seconds_until([&] { return gun->gunState != gun_state::reloading; }), 0.0);
        EXPECT_EQ(gun->Clip, c.clip_after);
        EXPECT_EQ(gun->AmmoPack, c.pack_after);
    }
}

TEST_F(RifleRange, AnEmptyPackWithoutInfiniteAmmoLeavesTheRifleUnableToFire) {
    load([](Gun& g) {
        g.InfinityAmmo = false;
        g.AmmoPack = 0;
    });
    runner.run_frames(30);
    // The request empties chamber and magazine at once, and the empty pack has nothing to put in
    // their place, so the Shoot calls below find no round to fire.
    gun->Reload();
    for (int frame = 0; frame < 20; ++frame) {
        runner.frame();
        gun->Shoot();
    }
    EXPECT_EQ(bullets_spawned(), 0);
    EXPECT_EQ(gun->Clip, 0);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_EQ(mission->_i_ShootedBullets, 0);
}

TEST_F(RifleRange, ARifleWithoutAReloadClipDropsTheReload) {
    // The reload is paced by its clip. If the pose names a clip the rifle does not have, the
    // request is taken back on the next frame and the rifle does not hang in the reloading state.
    load([](Gun& g) { g.ReloadPose = "NoSuchClip"; });
    gun->Reload();
    runner.frame();
    EXPECT_EQ(gun->gunState, gun_state::ready);
}

// --- bullets --------------------------------------------------------------------

TEST_F(RifleRange, EveryBulletOfAShotIsSpawnedAimedAndCountedAndLeavesAfterItsLifetime) {
    load([](Gun& g) {
        g.BulletNum = 3;
        // The offset is in thousandths of the forward direction: 10 and -20 become 0.01 to the
        // right and 0.02 down, as in the expected vector below.
        g.Offset = {10.0f, -20.0f};
        g.LifeTimeBullet = 1.0f;
    });
    runner.run_frames(30);
    gun->Shoot();
    EXPECT_EQ(bullets_spawned(), 3);
    EXPECT_EQ(mission->_i_ShootedBullets, 3);
    EXPECT_EQ(gun->AmmoIn, 0);  // one round for the whole shot
    world.scene().for_each_object([&](Object& o) {
        if (o.name() != "Bullet(Clone)") return;
        const Vec3 forward = o.transform().forward();
        const Vec3 expected = engine::math::normalized({0.01f, -0.02f, 1.0f});
        EXPECT_NEAR(forward.x, expected.x, 1e-5f);
        EXPECT_NEAR(forward.y, expected.y, 1e-5f);
        EXPECT_NEAR(forward.z, expected.z, 1e-5f);
        // Bullets start at the camera and not at the rifle, so they fly along the line the player
        // is aiming.
        EXPECT_NEAR(engine::math::distance(o.transform().position(), camera->transform().position()), 0.0f, 1e-5f);
    });
    // The two runs lie on either side of the 1 s lifetime: the bullets are there at 0.9 s and gone
    // at 1.1 s.
    runner.run_seconds(0.9);
    EXPECT_EQ(bullets_spawned(), 3);
    runner.run_seconds(0.2);
    EXPECT_EQ(bullets_spawned(), 0);
}

TEST_F(RifleRange, SpreadScattersEachBulletWithinItsRange) {
    load([](Gun& g) {
        g.BulletNum = 40;
        g.Spread = 5;
    });
    runner.run_frames(30);
    gun->Shoot();
    float widest = 0.0f;
    world.scene().for_each_object([&](Object& o) {
        if (o.name() != "Bullet(Clone)") return;
        const Vec3 f = o.transform().forward();
        // Draws run -5 ... 4 thousandths on every axis.
        EXPECT_LE(std::abs(f.x / f.z), 0.0051f);
        EXPECT_LE(std::abs(f.y / f.z), 0.0051f);
        widest = std::max(widest, std::abs(f.x / f.z));
    });
    // Guards against a spread that does nothing, which would meet both upper bounds with a width
    // of zero.
    EXPECT_GT(widest, 0.001f);
}

TEST_F(RifleRange, WithoutABulletTemplateAShotSpendsTheRoundButSpawnsAndCountsNothing) {
    // Captures from before the load, so a message logged while the rifle starts would count as
    // well.
    engine::LogCapture log;
    load([](Gun& g) {
        g.Bullets = nullptr;
        g.SemiAuto = true;
        g.FireRate = 0.1f;
    });
    runner.run_frames(30);
    gun->Shoot();
    runner.run_frames(30);
    gun->Shoot();
    EXPECT_EQ(bullets_spawned(), 0);
    EXPECT_EQ(mission->_i_ShootedBullets, 0);
    // Two shots have each taken a round from the magazine, 30 to 28, although no bullet appeared.
    EXPECT_EQ(gun->Clip, 28);
    // The missing template is reported for the first shot and not repeated for the second.
    EXPECT_EQ(log.count(engine::LogLevel::error, "has no bullet template"), 1u);
}

TEST_F(RifleRange, TheShotSoundPlaysOnceAndEverySoundFollowsSlowMotionDownToHalfPitch) {
    load([](Gun& g) { g.SoundGunFire = one_second_sound("shot"); });
    auto& source = *gun->object().get_component<engine::AudioSource>();
    runner.run_frames(30);
    gun->Shoot();
    EXPECT_EQ(source.one_shots_playing(), 1);
    // Pitch follows the time scale but stops at 0.5: 0.7 stays 0.7, while 0.2 and even a stopped
    // clock give 0.5.
    for (const auto& [scale, pitch] : {std::pair{0.2f, 0.5f}, {1.0f, 1.0f}, {0.7f, 0.7f}, {0.0f, 0.5f}}) {
        world.clock().set_time_scale(scale);
        runner.frame();
        EXPECT_FLOAT_EQ(source.pitch, pitch) << "time scale " << scale;
    }
}

// --- scope ----------------------------------------------------------------------

TEST_F(RifleRange, ZoomToggleStepsThroughTheZoomLevelsAndLeavesTheScopeAfterTheLast) {
    load();
    std::vector<std::pair<bool, int>> seen;
    for (int press = 0; press < 4; ++press) {
        gun->ZoomToggle();
        seen.emplace_back(gun->Zooming, gun->IndexZoom);
    }
    // With three entries the first press goes to index 1, the second to 2, and the third finds no
    // further level, so it leaves the scope and resets the index. The fourth begins again at 1.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{true, 1}, {true, 2}, {false, 0}, {true, 1}}));
}

TEST_F(RifleRange, TheScopeEasesTheFieldOfViewByATenthPerFrameAndSetsTheScopedSensitivity) {
    load();
    ASSERT_FLOAT_EQ(gun->fovTemp, 60.0f);
    gun->Zooming = true;
    gun->IndexZoom = 2;
    std::vector<float> fov;
    for (int frame = 0; frame < 3; ++frame) {
        runner.frame();
        fov.push_back(camera->field_of_view);
    }
    // Each frame covers a tenth of what is left to the target of 10: 60 - 50 / 10 = 55, then 55 -
    // 45 / 10 = 50.5, then 50.5 - 40.5 / 10 = 46.45.
    EXPECT_NEAR(fov[0], 55.0f, 1e-4f);
    EXPECT_NEAR(fov[1], 50.5f, 1e-4f);
    EXPECT_NEAR(fov[2], 46.45f, 1e-4f);
    // The scoped sensitivity comes from the target field of view, 10, and not from the eased one.
    // It works out at 0.16 here, so a closer zoom turns the view more slowly.
    EXPECT_FLOAT_EQ(gun->MouseSensitiveZoom, 10.0f * 1.0f * 0.16f / 10.0f);

    gun->Zooming = false;
    runner.frame();
    // Leaving the scope eases back in the same way, now towards the 60 degrees kept in fovTemp:
    // 46.45 + 1.355 = 47.805.
    EXPECT_NEAR(camera->field_of_view, 46.45f + (60.0f - 46.45f) / 10.0f, 1e-4f);
}

TEST_F(RifleRange, AZoomIndexOutsideTheListIsHeldAtItsEndsAndReportedOnce) {
    engine::LogCapture log;
    load();
    gun->Zooming = true;
    gun->IndexZoom = 99;
    // 120 frames shrink the distance to the target by a factor of 0.9 each, from 50 degrees to
    // less than a thousandth, well inside the tolerance.
    runner.run_seconds(2.0);
    EXPECT_NEAR(camera->field_of_view, 10.0f, 0.01f);
    gun->IndexZoom = -1;  // the mouse wheel's "down"
    runner.run_seconds(2.0);
    EXPECT_NEAR(camera->field_of_view, 60.0f, 0.01f);
    // The limit applies to the list lookup alone; the index keeps the value it was given. Two
    // different bad indexes have been used by now, and the warning still appears once.
    EXPECT_EQ(gun->IndexZoom, -1);
    EXPECT_EQ(log.count(engine::LogLevel::warning, "zoom index"), 1u);
}

TEST_F(RifleRange, ScopedWithAnEmptyZoomListTheFieldOfViewStays) {
    load([](Gun& g) { g.ZoomFOVLists.clear(); });
    // A value the rifle would not set by itself. Easing towards the unscoped 60 degrees would move
    // it and be noticed.
    camera->field_of_view = 42.0f;
    gun->Zooming = true;
    runner.run_frames(5);
    EXPECT_FLOAT_EQ(camera->field_of_view, 42.0f);
}

TEST_F(RifleRange, ZoomOperationsOfAnInactiveRifleLeaveTheIndex) {
    load();
    gun->ZoomDelta(2);
    EXPECT_EQ(gun->IndexZoom, 2);
    gun->SliderZooming(1);
    EXPECT_EQ(gun->IndexZoom, 1);
    // Just the flag is cleared; the object stays active, so the flag by itself must block both
    // zoom operations.
    gun->Active = false;
    gun->ZoomDelta(2);
    gun->SliderZooming(0);
    EXPECT_EQ(gun->IndexZoom, 1);
}

TEST_F(RifleRange, SwitchingTheRifleOffAndOnResetsTheScopeAtOnceAndLowersIt) {
    load();
    // positionTemp holds the resting position, which later lowering is measured from. Its y is the
    // -0.25 given when the rifle was built.
    const Vec3 rest = gun->positionTemp;
    EXPECT_NEAR(rest.y, -0.25f, 1e-6f);
    gun->Zooming = true;
    gun->IndexZoom = 2;
    runner.run_frames(10);
    // Ten frames towards 10 degrees leave about 27.4, so the scope is well in before the rifle is
    // switched off.
    ASSERT_LT(camera->field_of_view, 30.0f);

    gun->SetActive(false);
    EXPECT_FALSE(gun->object().active_self());
    EXPECT_FALSE(gun->Zooming);
    EXPECT_EQ(gun->IndexZoom, 0);
    // No frame has run since SetActive, so the view jumps back to 60 here instead of easing, which
    // it could not do with the rifle's object inactive.
    EXPECT_FLOAT_EQ(camera->field_of_view, 60.0f);
    runner.run_frames(3);
    gun->Shoot();  // an inactive rifle
    EXPECT_EQ(bullets_spawned(), 0);

    gun->SetActive(true);
    EXPECT_TRUE(gun->object().active_self());
    EXPECT_TRUE(gun->Active);
    // The rifle comes back one unit below its rest, at y = -1.25.
    EXPECT_NEAR(gun->transform().local_position().y, rest.y - 1.0f, 1e-6f);
}

// --- kill prediction ------------------------------------------------------------

// A body ten units in front of the camera: the DamageManager and clips on the
// root, the body zone on a child, and a navigation agent on the root, on the
// object above it, or none.
enum class AgentOn { none, body, parent };
// One row describes a target: its health, the damage multiplier of its zone, whether it has clips
// to freeze, and where the navigation agent sits. Without another choice the agent is on the body.
struct Body {
    int hp;
    int damage;
    bool clips;
    AgentOn agent = AgentOn::body;
};

void add_body(engine::Scene& scene, const Body& b) {
    // The object above the body is created in every case, so the parent variant differs from the
    // others by the agent alone.
    Object& herd = scene.create_object("Herd");
    if (b.agent == AgentOn::parent) herd.add_component<engine::NavMeshAgent>();
    Object& root = scene.create_object("Dino", &herd);
    root.transform().set_position({0.0f, 0.0f, 10.0f});
    // Added before the zone, which is linked to this component further down.
    root.add_component<DamageManager>().hp = b.hp;
    if (b.clips) root.add_component<engine::ClipPlayer>().add_clip("Walk", 1.0f);
    if (b.agent == AgentOn::body) root.add_component<engine::NavMeshAgent>();
    Object& zone = scene.create_object("Body", &root);
    auto& hit = zone.add_component<Hit_Body>();
    hit.DamageMult = b.damage;
    hit.damageManage = root.get_component<DamageManager>();
}

TEST_F(RifleRange, KillPredictionFreezesABodyThatThisHitKillsAndLeavesOthers) {
    struct Case {
        Body body;
        bool kills;
    };
    // A corpse (hp 0 or below) takes no more damage: a shot at it kills nothing.
    for (const Case c : {Case{{1, 1, true}, true}, Case{{2, 1, true}, false}, Case{{30, 30, true}, true},
                         Case{{0, 1, true}, false}, Case{{-40, 100, true}, false}, Case{{1, 1, false}, true},
                         Case{{1, 1, true, AgentOn::parent}, true}, Case{{2, 1, true, AgentOn::parent}, false},
                         Case{{1, 1, true, AgentOn::none}, true}}) {
        SCOPED_TRACE("hp " + std::to_string(c.body.hp) + " damage " + std::to_string(c.body.damage) +
                     (c.body.clips ? "" : " without clips") + " agent " +
                     std::to_string(static_cast<int>(c.body.agent)));
        load({}, [&](engine::Scene& scene) { add_body(scene, c.body); });
        runner.run_frames(30);
        // Starts from the opposite of the expected result, so a shot that left the flag alone
        // would fail in both directions.
        gun->finalBreath = !c.kills;
        gun->Shoot();
        EXPECT_EQ(gun->finalBreath, c.kills);
        EXPECT_EQ(bullets_spawned(), 1);
        EXPECT_EQ(mission->_i_ShootedBullets, 1);
        // Skipped for the case without clips: there the prediction has to work with nothing to
        // freeze.
        if (auto* clips = world.find("Dino")->get_component<engine::ClipPlayer>()) {
            EXPECT_EQ(clips->enabled(), !c.kills);
        }
        // Searches upwards from the body, so it finds an agent on the body or on the herd above
        // it. With no agent at all there is nothing to check.
        if (auto* agent = world.find("Dino")->get_component_in_parent<engine::NavMeshAgent>()) {
            EXPECT_EQ(agent->enabled(), !c.kills);
        }
    }
}

TEST_F(RifleRange, AShotThatMissesEveryBodyZonePredictsNoKillWhateverTheLastOneDid) {
    for (const bool before : {true, false}) {
        load({}, [](engine::Scene& scene) { add_body(scene, {1, 1, true}); });
        // Turns the view a quarter to the side. The body stands 10 units along +Z, so the shot
        // passes nowhere near it.
        camera->transform().set_euler_angles({0.0f, 90.0f, 0.0f});
        runner.run_frames(30);
        gun->finalBreath = before;
        gun->Shoot();
        EXPECT_EQ(bullets_spawned(), 1);
        EXPECT_FALSE(gun->finalBreath);
        EXPECT_TRUE(world.find("Dino")->get_component<engine::ClipPlayer>()->enabled());
    }
}

TEST_F(RifleRange, AZoneWithoutABodyCannotKill) {
    load({}, [](engine::Scene& scene) { add_body(scene, {1, 1, true}); });
    runner.run_frames(30);
    // The zone takes its body's damage manager when it starts; one that lost it deals nothing.
    world.find("Body")->get_component<Hit_Body>()->damageManage = nullptr;
    // Set beforehand so the shot has to clear it. The bullet is still counted: a zone without a
    // body affects the prediction and not the shot.
    gun->finalBreath = true;
    gun->Shoot();
    EXPECT_FALSE(gun->finalBreath);
    EXPECT_EQ(mission->_i_ShootedBullets, 1);
}

// A zone needs a collider to be hit. One is added where the object has none, and one that is
// already there is kept with its own size, shown by the radius of 2 that survives.
TEST(HitBody, AddingItGivesTheObjectOneCapsuleCollider) {
    engine::World world;
    game::prepare_world(world);
    world.load_scene_now("Zones", [](engine::Scene& scene) {
        scene.create_object("Bare").add_component<Hit_Body>();
        Object& sized = scene.create_object("Sized");
        sized.add_component<engine::CapsuleCollider>().radius = 2.0f;
        sized.add_component<Hit_Body>();
    });
    EXPECT_EQ(world.find("Bare")->get_components<engine::CapsuleCollider>().size(), 1u);
    const auto sized = world.find("Sized")->get_components<engine::CapsuleCollider>();
    ASSERT_EQ(sized.size(), 1u);
    EXPECT_FLOAT_EQ(sized[0]->radius, 2.0f);

    // This one is added to a running scene and not while a scene is being built; the collider must
    // be there right after the call, with no frame in between.
    Object& later = world.scene().create_object("Later");
    const Hit_Body& zone = later.add_component<Hit_Body>();
    EXPECT_EQ(zone.Suffix, 0);
    EXPECT_EQ(zone.DamageMult, 1);
    EXPECT_EQ(later.get_components<engine::CapsuleCollider>().size(), 1u);
}

// --- on the real rig ------------------------------------------------------------

// The player's rig with the eight rifles, standing still, and the bullet counter.
struct RigRange : ::testing::Test {
    engine::World world;
    engine::HeadlessRunner runner{world, 1.0f / 60.0f};
    game::PlayerRig rig;
    std::vector<engine::Handle<Gun>> rifles;
    engine::Handle<Object> bullet;

    RigRange() {
        game::prepare_world(world);
        bullet = world.templates().create_object("Bullet");
        // The order matters: the rifles are attached to the rig's rifle parent, so the rig has to
        // exist first. All of them share the one bullet template.
        world.load_scene_now("Rig", [&](engine::Scene& scene) {
            bullet_counter(scene);
            rig = game::build_player_rig(scene);
            rifles = game::build_rifles(*rig.rifle_parent, bullet);
        });
        runner.frame();
    }

    // Rifle 0 is the one shown after the build, so the tests use it as the rifle in hand.
    Gun& current() const { return *rifles[0]; }
    FPSController& look() const { return *rig.look; }
    engine::Camera& view() const { return *rig.view_camera->get_component<engine::Camera>(); }
};

TEST_F(RigRange, AShownRifleRisesFromOneUnitBelowToItsRestingSway) {
    // Built one unit low, the rifle rises to rest + (0, 0.015, 0) while the rig stands still.
    EXPECT_LT(current().transform().local_position().y, game::rifle_rest_position.y - 0.8f);
    // The rise is eased over frames, so the test waits until it has settled and then allows a
    // small remainder.
    runner.run_seconds(3.0);
    const Vec3 at = current().transform().local_position();
    EXPECT_NEAR(at.x, game::rifle_rest_position.x, 1e-3f);
    EXPECT_NEAR(at.y, game::rifle_rest_position.y + 0.015f, 1e-3f);
    EXPECT_NEAR(at.z, game::rifle_rest_position.z, 1e-3f);
    EXPECT_LT(engine::math::angle(current().transform().local_rotation(), engine::math::identity()), 0.1f);
}

TEST_F(RigRange, ARifleSwitchedOffBeforeItWasEverShownStillRisesToItsBuiltRestPose) {
    Gun& later = *rifles[5];
    later.SetActive(false);  // as the holder does to every rifle it switches away from
    // The first rifle is put away before the other appears, so they do not both act on the same
    // camera.
    current().SetActive(false);
    later.SetActive(true);
    EXPECT_NEAR(later.transform().local_position().y, game::rifle_rest_position.y - 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(view().field_of_view, 60.0f);
    runner.run_seconds(3.0);
    // The resting pose must be the one the rifle was built with. Had it been taken from the
    // lowered position, the rifle would settle a full unit too low.
    EXPECT_NEAR(later.transform().local_position().y, game::rifle_rest_position.y + 0.015f, 1e-3f);
    EXPECT_FLOAT_EQ(later.fovTemp, 60.0f);
}

TEST_F(RigRange, TheScopedRifleHidesItsModelSwaysTheAimAndLowersTheLookSensitivity) {
    runner.run_frames(30);
    // The unscoped state is checked first, so the checks after scoping show a change and not just
    // a value that was there all along.
    EXPECT_TRUE(rig.rifle_camera->get_component<engine::Camera>()->enabled());
    EXPECT_FALSE(look().Noise);
    EXPECT_FLOAT_EQ(look().sensitivityXMult, current().MouseSensitive);

    current().Zooming = true;
    current().IndexZoom = 1;
    runner.run_frames(2);
    EXPECT_FALSE(rig.rifle_camera->get_component<engine::Camera>()->enabled());
    EXPECT_TRUE(look().Noise);
    // Same formula as on the bare range, with the field of view from rifle 0's table row. Here the
    // result has to reach the look controller, on both axes.
    const float scoped = game::rifle_row(0).zoom_fovs[1] * current().MouseSensitive * 0.16f / 10.0f;
    EXPECT_FLOAT_EQ(look().sensitivityXMult, scoped);
    EXPECT_FLOAT_EQ(look().sensitivityYMult, scoped);

    current().Zooming = false;
    runner.frame();
    EXPECT_TRUE(rig.rifle_camera->get_component<engine::Camera>()->enabled());
    EXPECT_FALSE(look().Noise);
}

TEST_F(RigRange, AShotKicksTheViewAndAScopedBoltRollsTheCamera) {
    runner.run_seconds(2.0);  // past rifle 0's fire rate since the start
    current().Zooming = true;
    current().IndexZoom = 1;
    current().Shoot();
    EXPECT_FLOAT_EQ(look().stunY, game::rifle_row(0).kick_power);
    // Allows 120 frames, 2 s, for the cool-down to end and the bolt to start.
    ASSERT_TRUE(runner.run_until([&] { return current().gunState == gun_state::bolt_cycle; }, 120));
    // Working the bolt while scoped tilts the camera by 20 degrees about its viewing axis and
    // replaces what is left of the shot's kick with a small one.
    EXPECT_EQ(look().localCameraRotationOffset, Vec3(0.0f, 0.0f, 20.0f));
    // The look controller may already have let a twentieth of the kick settle this frame.
    EXPECT_NEAR(look().stunY, 0.2f, 0.011f);
}

TEST_F(RigRange, TheHolderFiresTheCurrentRifle) {
    runner.run_seconds(2.0);
    // Makes sure the holder points at rifle 0 before firing through it, so a failure below is
    // about the shot and not about the selection.
    ASSERT_EQ(rig.holder->CurrentGun.get(), &current());
    rig.holder->Shoot();
    EXPECT_EQ(count_named(world, "Bullet(Clone)"), 1);
    EXPECT_EQ(world.find_first<gunCustom>()->_i_ShootedBullets, 1);
}

// --- the rifle table and the built rifles ---------------------------------------

TEST(RifleTable, EachRifleZoomsFurtherKicksLessAndWorksItsBoltFasterThanTheOneBefore) {
    const auto& rows = game::rifle_table();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(game::rifle_count));
    for (int id = 0; id < game::rifle_count; ++id) {
        const game::RifleRow& row = rows[static_cast<std::size_t>(id)];
        SCOPED_TRACE("rifle " + std::to_string(id));
        EXPECT_EQ(row.id, id);
        // One field of view for every value of the level's zoom slider, 0 ... id + 1.
        ASSERT_EQ(row.zoom_fovs.size(), static_cast<std::size_t>(id + 2));
        EXPECT_FLOAT_EQ(row.zoom_fovs[0], 60.0f);
        for (std::size_t i = 1; i < row.zoom_fovs.size(); ++i) EXPECT_LT(row.zoom_fovs[i], row.zoom_fovs[i - 1]);
        EXPECT_EQ(row.bullet_num, 1);
        EXPECT_GT(row.clip_size, 0);
        // The case must leave before the cycle ends at 0.9 of the bolt clip, so BoltTime has to
        // stay below 0.9.
        EXPECT_GT(row.clips.bolt * 0.9f, row.clips.bolt * row.bolt_time);
        // Rifle 0 is free and has no rifle before it to compare with.
        if (id == 0) {
            EXPECT_EQ(row.price, 0);
            continue;
        }
        const game::RifleRow& before = rows[static_cast<std::size_t>(id - 1)];
        EXPECT_GT(row.price, before.price);
        EXPECT_LT(row.zoom_fovs.back(), before.zoom_fovs.back());
        EXPECT_LT(row.kick_power, before.kick_power);
        EXPECT_LT(row.clips.bolt, before.clips.bolt);
        EXPECT_LT(row.clips.reload, before.clips.reload);
        // Fire rate and magazine size may stay equal between neighbours, unlike price, zoom, kick
        // and clip lengths, which have to change with each rifle.
        EXPECT_LE(row.fire_rate, before.fire_rate);
        EXPECT_GE(row.clip_size, before.clip_size);
    }
    EXPECT_THROW(game::rifle_row(8), std::out_of_range);
    EXPECT_THROW(game::rifle_row(-1), std::out_of_range);
}

TEST_F(RigRange, BuildsEightRiflesOnTheRifleLayerWithOnlyTheFirstShown) {
    ASSERT_EQ(rifles.size(), 8u);
    for (int id = 0; id < game::rifle_count; ++id) {
        SCOPED_TRACE("rifle " + std::to_string(id));
        const game::RifleRow& row = game::rifle_row(id);
        const Gun& g = *rifles[static_cast<std::size_t>(id)];
        const Object& o = g.object();
        EXPECT_EQ(o.name(), "Rifle" + std::to_string(id));
        // The other seven are built but inactive, and are still reached here through the handles
        // that build_rifles returned.
        EXPECT_EQ(o.active_self(), id == 0);
        EXPECT_EQ(o.layer(), game::rifle_layer);
        // The shell spawn, the muzzle point and the model's body, bolt and magazine.
        ASSERT_EQ(o.child_count(), 5);
        // The layer is checked on each child as well, because a part left on another layer would
        // be drawn by the wrong camera.
        for (int c = 0; c < o.child_count(); ++c) EXPECT_EQ(o.child(c).layer(), game::rifle_layer);
        EXPECT_NE(o.transform().find("RifleBody"), nullptr);
        EXPECT_EQ(g.ShellSpawn->name(), "ShellSpawn");
        EXPECT_EQ(g.MuzzlePoint->name(), "MuzzlePoint");
        EXPECT_EQ(g.Bullets.get(), bullet.get());
        EXPECT_EQ(g.NormalCamera.get(), &view());
        EXPECT_EQ(g.ZoomFOVLists, row.zoom_fovs);
        EXPECT_FLOAT_EQ(g.FireRate, row.fire_rate);
        EXPECT_FLOAT_EQ(g.CooldownTime, row.cooldown_time);
        EXPECT_FLOAT_EQ(g.BoltTime, row.bolt_time);
        EXPECT_FLOAT_EQ(g.KickPower, row.kick_power);
        EXPECT_EQ(g.SemiAuto, row.semi_auto);
        EXPECT_EQ(g.BulletNum, 1);
        EXPECT_EQ(g.Clip, row.clip_size);
        EXPECT_EQ(g.ClipSize, row.clip_size);
        EXPECT_EQ(g.AmmoPack, row.ammo_pack);
        const auto* clips = o.get_component<engine::ClipPlayer>();
        ASSERT_NE(clips, nullptr);
        // The clip lengths set the pace of the bolt and the reload, so a wrong length here would
        // change how fast the rifle works and not just how it looks.
        for (const auto& [name, length] : {std::pair{"Idle", row.clips.idle}, {"Shoot", row.clips.shoot},
                                           {"Bolt", row.clips.bolt}, {"Reload", row.clips.reload}}) {
            ASSERT_NE(clips->clip_state(name), nullptr) << name;
            EXPECT_FLOAT_EQ(clips->clip_state(name)->length, length) << name;
        }
        EXPECT_NE(o.get_component<engine::AudioSource>(), nullptr);
    }
    // The main view leaves the rifle layer out and the rifle camera draws it. This is why
    // switching off the rifle camera is enough to hide the model while scoped.
    EXPECT_FALSE(view().draws_layer(game::rifle_layer));
    EXPECT_TRUE(rig.rifle_camera->get_component<engine::Camera>()->draws_layer(game::rifle_layer));
}

}  // namespace
