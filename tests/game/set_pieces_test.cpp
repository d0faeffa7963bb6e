// The levels' set pieces in the real level scene: the poacher who hears the
// shot turns, fires back and wears the player's health down, and falls when
// shot without counting as a kill; the herders freeze where they stand; the
// helicopter and the jeep travel their routes and stop at the shot.

#include <gtest/gtest.h>

#include "engine/animation/animation_controller.h"
#include "engine/ui/position_tween.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Enemy.h"
#include "game/actors/EnemyGunfire.h"
#include "game/actors/Spinner.h"
#include "game/mission/LevelEventsRelay.h"
#include "game/mission/LevelWiseCustomization.h"
#include "game/scenes/scene_names.h"
#include "support/level_fixture.h"

namespace {

using engine::Object;
using engine::Vec3;

struct SetPieces : test::LevelFixture {
    void start(int level) {
        load_level(level);
        ASSERT_GT(seconds_until([&] { return active(game::names::ok_brief_button); }), 0.0);
        ASSERT_TRUE(ui.tap(game::names::ok_brief_button));
    }
    // The mission hears its first shot, as the rifle's bullet counter tells it.
    void first_shot() { mission->_i_ShootedBullets += 1; }
    LevelWiseCustomization& behaviours() { return *world.find_first<LevelWiseCustomization>(); }
};

TEST_F(SetPieces, TheAlertedPoacherTurnsFiresBackAndWearsTheHealthDown) {
    start(13);
    ASSERT_EQ(behaviours()._Enemies13.size(), 1u);
    Enemy& poacher = *behaviours()._Enemies13.front();
    auto& gun = *poacher.object().get_component<EnemyGunfire>();
    auto& animator = *poacher.object().get_component<engine::AnimationController>();
    runner.run_seconds(3.0);
    EXPECT_EQ(gun.shots_fired, 0);
    EXPECT_FLOAT_EQ(mission->_f_currentHealth, 100.0f);

    first_shot();
    runner.run_seconds(0.5);
    EXPECT_TRUE(animator.get_bool("lookingAround"));
    EXPECT_LT(mission->_f_currentHealth, 100.0f);
    // He faces the sniper...
    const Vec3 to_player = world.find("Player")->transform().position() - poacher.transform().position();
    EXPECT_GT(glm::dot(glm::normalize(Vec3(to_player.x, 0, to_player.z)), poacher.transform().forward()), 0.99f);
    // ...and once his rifle is up, it fires with a flash and a report.
    runner.run_seconds(5.0);
    EXPECT_TRUE(animator.get_bool("idleshooting"));
    EXPECT_GT(gun.shots_fired, 0);
    EXPECT_TRUE(active(game::names::level_failed_panel));
}

TEST_F(SetPieces, AShotPoacherFallsAndIsNoKill) {
    start(13);
    Enemy& poacher = *behaviours()._Enemies13.front();
    auto& body = *poacher.object().get_component<DamageManager>();
    body.ApplyDamage(100, {}, 300.0f, 0);
    runner.run_seconds(1.0);
    EXPECT_TRUE(poacher.object().get_component<engine::AnimationController>()->get_bool("death"));
    EXPECT_EQ(mission->EnimiesKilledThisLevel, 0);
    EXPECT_FALSE(active(game::names::level_failed_panel));
}

TEST_F(SetPieces, TheHerdersWalkUntilTheShotFreezesThem) {
    start(14);
    ASSERT_EQ(behaviours()._Enemies14.size(), 2u);
    Object& herder = behaviours()._Enemies14.front()->object();
    const Vec3 before = herder.transform().position();
    runner.run_seconds(2.0);
    const Vec3 walked = herder.transform().position();
    EXPECT_GT(glm::distance(before, walked), 1.0f);
    first_shot();
    runner.run_frames(2);
    const Vec3 frozen = herder.transform().position();
    runner.run_seconds(2.0);
    EXPECT_LT(glm::distance(frozen, herder.transform().position()), 1e-3f);
    EXPECT_FALSE(herder.get_component<engine::AnimationController>()->enabled());
}

TEST_F(SetPieces, TheHelicopterAndTheJeepTravelUntilTheShot) {
    for (const int level : {11, 15}) {
        SCOPED_TRACE(level);
        start(level);
        Object& vehicle = level == 11 ? *behaviours()._go_Helicopter : behaviours()._Jeep->object();
        const Vec3 before = vehicle.transform().position();
        runner.run_seconds(2.0);
        EXPECT_GT(glm::distance(before, vehicle.transform().position()), 5.0f);
        first_shot();
        runner.run_frames(2);
        const Vec3 stopped = vehicle.transform().position();
        runner.run_seconds(2.0);
        EXPECT_LT(glm::distance(stopped, vehicle.transform().position()), 1e-3f);
        // A hovering helicopter's rotors go on turning; a parked jeep's wheels stand.
        for (const Spinner* part : vehicle.get_components_in_children<Spinner>()) {
            const engine::Quat was = part->transform().local_rotation();
            runner.frame();
            const bool turned = engine::math::angle(was, part->transform().local_rotation()) > 0.01f;
            EXPECT_EQ(turned, level == 11) << part->object().name();
        }
    }
}

}  // namespace
