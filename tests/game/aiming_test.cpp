// Aiming in the real level scene: a drag on the look pad turns the view by
// its length whatever the frame rate, slower through the scope, and a rifle
// that lowers its scope (switched with Q, or reloading) takes the scope ring
// down with it.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/slider.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/FPSInputController.h"
#include "game/rifle/Gun.h"
#include "game/scenes/scene_names.h"
#include "support/level_fixture.h"

namespace {

struct Aiming : test::LevelFixture {
    FPSController& look() { return *mission->_fpsController; }
    Gun& rifle() { return *mission->_gun; }
    engine::Camera& view() { return *engine::Camera::main(world); }

    void start_play(float frames_per_second) {
        runner.set_real_step(1.0f / frames_per_second);
        load_level(1);
        ASSERT_GT(seconds_until([&] { return active(game::names::ok_brief_button); }), 0.0);
        ASSERT_TRUE(ui.tap(game::names::ok_brief_button));
    }
    // Raises the scope to its first zoom step and lets the view narrow.
    void scope_up() {
        mission->_sli_zoominglsider->set_value(1.0f);
        runner.run_seconds(1.0);
    }
    void press(engine::Key key) {
        runner.input().set_key(key, true);
        runner.frame();
        runner.input().set_key(key, false);
        runner.frame();
    }
};

// A 50-pixel drag, made in a quarter of a second, turns the view 15 degrees
// unscoped and by the zoom step's share through the scope: the same at 30,
// 60, 120 or 144 frames a second (it was 25, 12.5 and 6.25 degrees at 30,
// 60 and 120 frames unscoped, as each frame's movement was scaled by the
// frame's length).
TEST_F(Aiming, ADragTurnsTheViewByItsLengthAtAnyFrameRate) {
    constexpr float drag = 50.0f;
    for (const float fps : {30.0f, 60.0f, 120.0f, 144.0f}) {
        for (const bool scoped : {false, true}) {
            SCOPED_TRACE(testing::Message() << fps << " fps, scoped " << scoped);
            start_play(fps);
            if (scoped) scope_up();
            const float degrees_per_pixel = 0.02f * look().sensitivityX *
                                            (scoped ? rifle().ZoomFOVLists[1] * rifle().MouseSensitive * 0.016f
                                                    : rifle().MouseSensitive);
            const float before = look().rotationX;
            ui.drag(game::names::look_pad, {0.0f, 0.0f}, {drag, 0.0f}, static_cast<int>(std::lround(0.25f * fps)));
            runner.run_seconds(1.0);
            EXPECT_NEAR(look().rotationX - before, drag * degrees_per_pixel, 1e-3f);
            EXPECT_NEAR(look().rotationXtemp - before, drag * degrees_per_pixel, 1e-3f);
        }
    }
}

TEST_F(Aiming, SwitchingRiflesOrReloadingLowersTheScopeRingWithTheScope) {
    for (const engine::Key key : {engine::Key::q, engine::Key::r}) {
        SCOPED_TRACE(key == engine::Key::q ? "Q" : "R");
        start_play(60.0f);
        scope_up();
        ASSERT_TRUE(active("Scope"));
        ASSERT_FALSE(active("Crosshair"));
        ASSERT_NEAR(view().field_of_view, rifle().ZoomFOVLists[1], 0.5f);

        press(key);
        EXPECT_FALSE(rifle().Zooming);
        EXPECT_FALSE(active("Scope"));
        EXPECT_TRUE(active("Crosshair"));
        EXPECT_EQ(mission->_sli_zoominglsider->value(), 0.0f);
        // A switched rifle comes up unzoomed at once; a reloading one lets the view widen.
        if (key == engine::Key::q) {
            EXPECT_FLOAT_EQ(view().field_of_view, rifle().fovTemp);
        }
        runner.run_seconds(1.5);
        EXPECT_FALSE(active("Scope"));
        EXPECT_NEAR(view().field_of_view, rifle().fovTemp, 0.05f);

        // The scope goes up again from the slider as before.
        runner.run_seconds(3.0);  // past the reload
        scope_up();
        EXPECT_TRUE(active("Scope"));
        EXPECT_TRUE(rifle().Zooming);
        EXPECT_NEAR(view().field_of_view, rifle().ZoomFOVLists[1], 0.5f);
    }
}

}  // namespace
