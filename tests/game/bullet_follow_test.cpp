// The bullet-follow presets in the real level with real bullets: the final
// kill shot's slow-motion ride (0.05 at the detection, 0.03 and 50 units per
// second for the last stretch, 0.1 for a real second at the hit), a tap that
// skips the ride to the strike, the return to the scope for a bullet that
// flies past its target, and the ordinary shot.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/animation_controller.h"
#include "engine/core/log.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen_effects.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Hit_Body.h"
#include "game/bullet/AP_BulletFollowPreset.h"
#include "game/bullet/AP_BulletFollowPreset8.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/AS_Bullet.h"
#include "game/bullet/AS_BulletHiter.h"
#include "game/bullet/actionCam.h"
#include "game/rifle/Gun.h"
#include "game/progress/playerUtilityStore.h"
#include "game/rifle/GunHanddle.h"
#include "game/scenes/bullet_template.h"
#include "game/scenes/scene_names.h"
#include "support/level_fixture.h"

namespace {

using engine::Handle;
using engine::Object;
using engine::Vec3;

constexpr float target_distance = 100.0f;
constexpr float target_radius = 1.5f;

struct BulletFollow : test::LevelFixture {
    AS_ActionCamera* camera = nullptr;
    Handle<Object> bullet_template;
    Handle<Object> target;
    Handle<Object> bullet;
    Handle<Object> rig;
    engine::LogCapture log;

    // Level 1 in play, with a hit zone 100 units ahead of the scope, up in the
    // open air: a bare zone, or a target whose death is the mission's last kill.
    void start_level(bool lethal = false) {
        load_level(1);
        camera = mission->_AS_ActionCamera.get();
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(camera->ActionPresets.size(), 2u);
        ASSERT_GT(seconds_until([&] { return active(game::names::ok_brief_button); }), 0.0);
        ASSERT_TRUE(ui.tap(game::names::ok_brief_button));
        bullet_template = game::build_bullet_template(world);
        Object& zone = world.scene().create_object("Target");
        zone.transform().set_position(muzzle() + aim() * target_distance);
        if (lethal) {
            zone.set_tag("Enemy");
            auto& hit_points = zone.add_component<DamageManager>();
            hit_points.deadbody.emplace_back(world.scene().create_object("Dead", &zone));
            auto& capsule = zone.add_component<engine::CapsuleCollider>();
            capsule.radius = target_radius;
            capsule.height = 2.0f * target_radius;
            auto& body = zone.add_component<Hit_Body>();
            body.DamageMult = hit_points.hp;
            body.damageManage = hit_points;
        } else {
            zone.add_component<engine::SphereCollider>().radius = target_radius;
            zone.add_component<AS_BulletHiter>();
        }
        target = zone;
    }
    Vec3 muzzle() { return world.find("FPSCamera")->transform().position(); }
    Vec3 aim() { return engine::math::normalized(world.find("FPSCamera")->transform().forward() + Vec3(0, 0.6f, 0)); }
    // This shot makes the mission's last kill, with the kill predicted, or it does not.
    void set_final_shot(bool final) {
        mission->_f_NoOfEnimiesToKillThisLevel = static_cast<float>(mission->EnimiesKilledThisLevel + (final ? 1 : 2));
        for (const auto& rifle : world.find_first<GunHanddle>()->Guns) rifle->finalBreath = final;
    }
    void fire() {
        Object& shot = world.instantiate(*bullet_template, muzzle(), engine::math::look_rotation(aim()));
        ASSERT_EQ(shot.name(), AP_BulletFollowPreset8::live_bullet_name);
        bullet = shot;
        rig = shot.get_component<AS_Bullet>()->CustomCamAnim;
        ASSERT_TRUE(rig);
        runner.frame();
    }
    float scale() { return world.clock().time_scale(); }
    bool camera_enabled(const char* name) {
        Object* o = world.find(name);
        return o && o->get_component<engine::Camera>()->enabled();
    }
    bool scope_shown() { return camera_enabled("FPSCamera") && camera_enabled("GunView") && active(game::names::in_game_panel); }
};

TEST_F(BulletFollow, FinalKillShotSlowsToTheDetectionTheApproachAndTheHitThenEasesBack) {
    ASSERT_NO_FATAL_FAILURE(start_level(true));
    set_final_shot(true);
    ASSERT_NO_FATAL_FAILURE(fire());
    const double detected = now();
    EXPECT_TRUE(log.contains(engine::LogLevel::error, "yei final goli thi"));
    EXPECT_TRUE(log.contains("ye chal ra hai mere pas"));
    EXPECT_FLOAT_EQ(scale(), 0.05f);
    EXPECT_FALSE(camera_enabled("FPSCamera"));
    EXPECT_FALSE(camera_enabled("GunView"));
    EXPECT_FALSE(active(game::names::in_game_panel));
    EXPECT_FALSE(camera->object().get_component<engine::Camera>()->enabled());
    EXPECT_TRUE(rig->active_in_hierarchy());
    EXPECT_EQ(rig->get_component<engine::AnimationController>()->current_state(), "CustomBulletCam");

    ASSERT_GT(seconds_until([&] { return scale() < 0.04f; }), 0.0);
    EXPECT_FLOAT_EQ(scale(), 0.03f);
    // The look-ahead ray meets the zone's surface.
    EXPECT_LE(engine::math::distance(bullet->transform().position(), target->transform().position()),
              bullet->get_component<AS_Bullet>()->RunningRaylength + target_radius);
    auto& body = *bullet->get_component<engine::Rigidbody>();
    EXPECT_NEAR(engine::math::magnitude(body.velocity()), 50.0f, 1e-3f);
    EXPECT_FALSE(body.use_gravity);
    EXPECT_EQ(rig->parent(), nullptr);
    EXPECT_EQ(rig->get_component<actionCam>()->ObjectLookAt, bullet);

    // The shot lands in a few seconds, long before the camera return's ten.
    ASSERT_GT(seconds_until([&] { return scale() > 0.09f && scale() < 0.11f; }), 0.0);
    const double hit = now();
    EXPECT_GT(hit - detected, 0.5);
    EXPECT_LT(hit - detected, 10.0);
    EXPECT_TRUE(log.contains("is per laga hai : Target"));
    EXPECT_EQ(rig->get_component<actionCam>()->ObjectLookAt, target);
    EXPECT_EQ(rig->get_component<engine::DepthOfField>()->focus, target);

    ASSERT_GT(seconds_until([&] { return scale() > 0.11f; }), 0.0);
    EXPECT_NEAR(now() - hit, 1.0, 2.0 / 60.0);
    runner.frame();
    EXPECT_GT(scale(), 0.5f);

    // The shot completed the mission: the struck target stays in view behind the result screens.
    runner.run_seconds(12.0);
    EXPECT_FALSE(bullet);
    EXPECT_EQ(mission->EnimiesKilledThisLevel, 1);
    EXPECT_TRUE(active(game::names::level_complete_panel));
    EXPECT_FALSE(camera_enabled("FPSCamera"));
    EXPECT_FALSE(camera_enabled("GunView"));
    ASSERT_TRUE(rig);
    EXPECT_TRUE(rig->get_component<engine::Camera>()->enabled());
    EXPECT_EQ(rig->get_component<actionCam>()->ObjectLookAt, target);
}

// A shot predicted to make the last kill that does not (the zone it strikes
// is no body, as a corpse's is not, or a living one of more hit points than
// the rifle foresaw): the slow hit is shown, then the scope comes back as the
// bullet goes, and the rig that watched it is put away.
TEST_F(BulletFollow, APredictedKillThatDoesNotHappenGivesTheScopeBackOnceTheBulletIsGone) {
    ASSERT_NO_FATAL_FAILURE(start_level());
    set_final_shot(true);
    ASSERT_NO_FATAL_FAILURE(fire());
    ASSERT_GT(seconds_until([&] { return scale() > 0.09f && scale() < 0.11f; }), 0.0);
    EXPECT_TRUE(log.contains("is per laga hai : Target"));
    EXPECT_FALSE(scope_shown());
    const double hit = now();
    ASSERT_GT(seconds_until([&] { return !bullet; }), 0.0);
    runner.frame();
    EXPECT_TRUE(scope_shown());
    EXPECT_LT(now() - hit, 5.0);
    EXPECT_FALSE(rig);
    EXPECT_TRUE(camera->object().get_component<engine::Camera>()->enabled());
    EXPECT_EQ(mission->EnimiesKilledThisLevel, 0);
    runner.run_seconds(1.0);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(BulletFollow, ABulletThatFliesPastItsTargetGivesTheScopeBack) {
    struct Case {
        const char* name;
        bool after_look_ahead;  // the target is gone only once it came within the look-ahead ray
    };
    for (const Case c : {Case{"after the detection", false}, Case{"on the last stretch", true}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start_level());
        set_final_shot(true);
        ASSERT_NO_FATAL_FAILURE(fire());
        const double detected = now();
        if (c.after_look_ahead) {
            ASSERT_GT(seconds_until([&] { return scale() < 0.04f; }), 0.0);
        }
        world.destroy(*target);
        runner.frame();
        ASSERT_GT(seconds_until([&] { return scope_shown(); }, 40.0), 0.0);
        EXPECT_FALSE(bullet);
        // A rig left in the air on the last stretch would go on drawing over the scope.
        EXPECT_FALSE(rig);
        EXPECT_TRUE(camera->object().get_component<engine::Camera>()->enabled());
        // A bullet on its last stretch is not cut short at ten seconds; the scope returns once it is gone.
        if (c.after_look_ahead) {
            EXPECT_GT(now() - detected, 10.5);
        } else {
            EXPECT_NEAR(now() - detected, 10.0, 2.0 / 60.0);
        }
    }
}

// A tap during the ride plays the rest of the flight at normal speed; the
// strike is still seen in slow motion, and the mission completes.
TEST_F(BulletFollow, ATapSkipsTheRideToTheStrike) {
    ASSERT_NO_FATAL_FAILURE(start_level(true));
    set_final_shot(true);
    ASSERT_NO_FATAL_FAILURE(fire());
    ASSERT_FLOAT_EQ(scale(), 0.05f);
    const double tapped = now();
    runner.input().put_finger(3, {640.0f, 360.0f});
    runner.frame();
    runner.input().lift_finger(3);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    ASSERT_GT(seconds_until([&] { return scale() > 0.09f && scale() < 0.11f; }), 0.0);
    EXPECT_LT(now() - tapped, 0.2);
    EXPECT_TRUE(log.contains("is per laga hai : Target"));
    EXPECT_EQ(rig->get_component<actionCam>()->ObjectLookAt, target);
    // A second tap, during the strike's slow motion, changes nothing.
    runner.input().put_finger(3, {640.0f, 360.0f});
    runner.frame();
    runner.input().lift_finger(3);
    EXPECT_LT(scale(), 0.2f);
    ASSERT_GT(seconds_until([&] { return active(game::names::level_complete_panel); }, 10.0), 0.0);
}

// The completion panel plays the kill again: the same ride and strike from
// the same muzzle, the body where it stood; nothing is counted or paid twice.
TEST_F(BulletFollow, TheCompletionPanelReplaysTheKillShotThroughTheBulletCamera) {
    ASSERT_NO_FATAL_FAILURE(start_level(true));
    set_final_shot(true);
    const Vec3 stood = target->transform().position();
    ASSERT_NO_FATAL_FAILURE(fire());
    ASSERT_GT(seconds_until([&] { return active(game::names::level_complete_panel); }, 20.0), 0.0);
    runner.frame();
    ASSERT_TRUE(active(game::names::kill_replay_button));
    const int kills = mission->EnimiesKilledThisLevel;
    const int coins = playerUtilityStore::GetTotalCoinsYouHave();
    // The struck body has moved since the shot (it was knocked about or fell).
    target->transform().set_position(stood + Vec3(5.0f, 0.0f, 0.0f));

    log.clear();
    ASSERT_TRUE(ui.tap(game::names::kill_replay_button));
    runner.frame();
    EXPECT_FALSE(active(game::names::level_complete_panel));
    EXPECT_FLOAT_EQ(scale(), 0.05f);
    EXPECT_FALSE(camera_enabled("FPSCamera"));
    EXPECT_LT(engine::math::distance(target->transform().position(), stood), 0.01f);
    ASSERT_GT(seconds_until([&] { return scale() > 0.09f && scale() < 0.11f; }), 0.0);
    EXPECT_TRUE(log.contains("is per laga hai : MujheGoliLagi"));
    ASSERT_GT(seconds_until([&] { return active(game::names::level_complete_panel); }, 20.0), 0.0);
    EXPECT_EQ(mission->EnimiesKilledThisLevel, kills);
    EXPECT_EQ(playerUtilityStore::GetTotalCoinsYouHave(), coins);
    runner.frame();
    EXPECT_TRUE(active(game::names::kill_replay_button));
}

TEST_F(BulletFollow, AShotThatDoesNotCompleteTheMissionIsSeenThroughTheScopeAtNormalSpeed) {
    ASSERT_NO_FATAL_FAILURE(start_level());
    set_final_shot(false);
    ASSERT_NO_FATAL_FAILURE(fire());
    EXPECT_FALSE(log.contains("yei final goli thi"));
    ASSERT_GT(seconds_until([&] { return !bullet; }), 0.0);
    EXPECT_TRUE(log.contains("last ni tha tou yaha se mara hai hum ne"));
    EXPECT_FALSE(log.contains("ye chal ra hai mere pas"));
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_TRUE(scope_shown());
    EXPECT_FALSE(rig);
}

TEST_F(BulletFollow, OrdinaryShotWithItsAnimationFollowsTheBulletWithTheActionCamera) {
    ASSERT_NO_FATAL_FAILURE(start_level());
    auto* ordinary = dynamic_cast<AP_BulletFollowPreset*>(camera->ActionPresets[1].get());
    ASSERT_NE(ordinary, nullptr);
    ordinary->useAnim = true;
    // A rifle bullet's speed and a long look-ahead: an approach long enough
    // for the ease to reach its target.
    bullet_template->get_component<AS_Bullet>()->MuzzleVelocity = 790.0f;
    bullet_template->get_component<AS_Bullet>()->RunningRaylength = 40.0f;
    set_final_shot(false);
    ASSERT_NO_FATAL_FAILURE(fire());
    EXPECT_TRUE(camera->cameraTemp);
    EXPECT_TRUE(camera->object().get_component<engine::Camera>()->enabled());
    EXPECT_FALSE(camera_enabled("FPSCamera"));
    EXPECT_FALSE(active(game::names::in_game_panel));
    EXPECT_FLOAT_EQ(scale(), 0.5f);

    // Toward 0.015 as the target comes within the look-ahead ray, eased rather than set.
    float lowest = 1.0f;
    ASSERT_GT(seconds_until([&] {
                  lowest = std::min(lowest, scale());
                  return log.contains("last ni tha tou yaha se mara hai hum ne");
              }),
              0.0);
    EXPECT_NEAR(lowest, 0.015f, 1e-3f);
    runner.run_seconds(0.5);
    EXPECT_FALSE(camera->cameraTemp);
    EXPECT_TRUE(scope_shown());
    EXPECT_FALSE(camera->object().get_component<engine::Camera>()->enabled());
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

}  // namespace
