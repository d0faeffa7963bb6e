// The player's controls: the followed look finger, the look input's scale,
// time scale and inversion, the breath, the wheel, the keys and the jump
// button, and the in-game panel's fire, hold-breath and look pad wired to
// the rig.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/runner/headless_runner.h"
#include "engine/runner/ui_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/touch_pad.h"
#include "game/rifle/CharacterMotor.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/FPSInputController.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"
#include "game/rifle/MouseLock.h"
#include "game/scenes/player_rig.h"
#include "game/scenes/scene_names.h"

namespace {

using engine::Key;
using engine::Vec2;

// The Controls tests set this virtual button by hand, apart from any finger, so the pad can still
// count as held after the finger that pressed it is gone.
constexpr const char* pad = FPSInputController::look_pad_button;

// The rig with two bare rifles, at 50 frames a second; one pixel of finger
// movement is 0.02 look units at any frame rate. The look pad's virtual
// button is fed directly, as the interface would hold it.
struct Controls : ::testing::Test {
    // Declared before the runner, which is built from it: members are constructed in this order
    // and destroyed in reverse, so the world outlives the runner.
    engine::World world;
    engine::HeadlessRunner runner{world, 0.02f};
    game::PlayerRig rig;
    // This pointer and the two members below are shortcuts filled by SetUp. The components belong
    // to objects of the scene, so nothing here may delete them or use them once that scene is
    // gone.
    FPSInputController* controls = nullptr;
    FPSController* look = nullptr;
    std::vector<Gun*> rifles;

    // Builds the rig in a scene made in code, so no level, mission or interface takes part. The
    // physics system goes in first, so it is already in the world when the rig's components are
    // created.
    void SetUp() override {
        world.add_system(std::make_unique<engine::PhysicsSystem>());
        world.load_scene_now("controls", [&](engine::Scene& s) {
            rig = game::build_player_rig(s);
            for (int i = 0; i < 2; ++i) {
                // Both rifles hang under the rig's rifle parent. The key test relies on their
                // order: rifle 0 is the current one at the start and Q moves on to rifle 1.
                auto& gun = s.create_object("Rifle" + std::to_string(i), rig.rifle_parent.get()).add_component<Gun>();
                gun.ZoomFOVLists = {40.0f, 20.0f, 10.0f};
                rifles.push_back(&gun);
            }
        });
        controls = rig.input.get();
        look = rig.look.get();
        // One frame runs before the test body, so a test starts with a rig that has been updated
        // once and a game clock that is already moving.
        runner.frame();
    }

    engine::Input& in() { return runner.input(); }
    // One frame with these fingers put down or moved (in touch-index order).
    void frame_with(std::initializer_list<std::pair<int, Vec2>> fingers) {
        // A repeated id moves that finger, so a drag is two calls: the first sets the starting
        // point and the second gives the movement. Fingers left out of the list stay down where
        // they were.
        for (const auto& [id, at] : fingers) in().put_finger(id, at);
        runner.frame();
    }
    // Takes two frames, one with the key down and one with it up. Without the second frame,
    // pressing the same key twice in a row would look like one long press and count once.
    void key_press(Key k) {
        in().set_key(k, true);
        runner.frame();
        in().set_key(k, false);
        runner.frame();
    }
    // Looked up afresh on every call because Q changes the holder's rifle. The holder must have a
    // current rifle, since the handle is dereferenced unchecked.
    Gun& current() const { return *rig.holder->CurrentGun; }
};

TEST_F(Controls, CreatedControlsFindTheirPartnersAndStartingShowsThePointer) {
    EXPECT_EQ(controls->FPSmotor.get(), look);
    EXPECT_EQ(controls->gunHanddle.get(), rig.holder.get());
    EXPECT_TRUE(MouseLock::MouseLocked);
}

TEST_F(Controls, OnlyTheFingerThatStartedThePressTurnsTheView) {
    in().set_virtual_button(pad, true);
    frame_with({{4, {300, 300}}});
    EXPECT_TRUE(controls->canGetXY);
    EXPECT_EQ(controls->mouseTouchId, 4);

    // Ten pixels to the right at 0.02 a pixel give 0.2, both in the controller's own input and in
    // what it hands to the look component.
    frame_with({{4, {310, 300}}});
    EXPECT_FLOAT_EQ(controls->MouseX, 0.2f);
    EXPECT_FLOAT_EQ(look->mouseDirection.x, 0.2f);

    // A second finger comes down and drags; the first one rests.
    frame_with({{2, {800, 400}}});
    // Finger 2 comes before finger 4 in touch-index order, so this fails if the controller picks
    // the first finger in the list instead of the remembered id.
    EXPECT_EQ(controls->mouseTouchId, 4);
    // If finger 2 were followed, this move would give 2.0 across and 1.0 up. The resting finger 4
    // gives zero instead.
    frame_with({{2, {900, 350}}});
    EXPECT_FLOAT_EQ(controls->MouseX, 0.0f);
    EXPECT_FLOAT_EQ(controls->MouseY, 0.0f);
    EXPECT_EQ(look->mouseDirection, Vec2(0.0f));

    // Without the pad held no finger turns the view.
    in().set_virtual_button(pad, false);
    runner.frame();
    frame_with({{4, {350, 300}}});
    EXPECT_FALSE(controls->canGetXY);
    EXPECT_EQ(look->mouseDirection, Vec2(0.0f));
}

TEST_F(Controls, AMissingFollowedFingerKeepsTheLastInputUntilThePadIsReleased) {
    in().set_virtual_button(pad, true);
    frame_with({{1, {300, 300}}});
    // The finger's last move is reported as it lifts; then it is gone while the pad still counts as held.
    in().put_finger(1, {315, 290});
    // The move and the lift reach the input before the same frame, so that frame still sees the
    // last step: 15 pixels right and 10 up, or 0.3 and 0.2.
    in().lift_finger(1);
    runner.frame();
    EXPECT_FLOAT_EQ(controls->MouseX, 0.3f);
    EXPECT_FLOAT_EQ(controls->MouseY, 0.2f);

    // The kept input goes on turning the target angle. Five frames run and the check asks for more
    // than four frames' worth of 0.3 times the sensitivity, so a single step would not pass.
    const float target_before = look->rotationXtemp;
    runner.run_frames(5);
    EXPECT_FLOAT_EQ(controls->MouseX, 0.3f);
    EXPECT_FLOAT_EQ(look->mouseDirection.x, 0.3f);
    EXPECT_GT(look->rotationXtemp, target_before + 4 * 0.3f * look->sensitivityX);

    // The release zeroes the input in the frame it happens.
    in().set_virtual_button(pad, false);
    runner.frame();
    EXPECT_FALSE(controls->canGetXY);
    EXPECT_EQ(controls->MouseX, 0.0f);
    EXPECT_EQ(controls->MouseY, 0.0f);
    EXPECT_EQ(look->mouseDirection, Vec2(0.0f));
}

// Five pixels right and ten up give 0.1 and 0.2. The inversion multiplier changes the sign of the
// vertical part only, so the second pass expects 0.1 and -0.2.
TEST_F(Controls, DraggingRightAndUpTurnsRightAndRaisesAndInversionTurnsDown) {
    for (const float invert : {1.0f, -1.0f}) {
        SCOPED_TRACE(invert);
        controls->yAxisInvertMultiplier = invert;
        in().set_virtual_button(pad, true);
        frame_with({{0, {300, 300}}});
        frame_with({{0, {305, 290}}});  // screen y grows downwards: this is up and to the right
        EXPECT_FLOAT_EQ(look->mouseDirection.x, 0.1f);
        EXPECT_FLOAT_EQ(look->mouseDirection.y, 0.2f * invert);
        // Finger and pad are both released and two frames run, so the second pass starts from a
        // new press rather than continuing this drag.
        in().lift_finger(0);
        in().set_virtual_button(pad, false);
        runner.frame();
        runner.frame();
    }
}

TEST_F(Controls, AtTimeScaleZeroFingerMovementGivesNoLook) {
    world.clock().set_time_scale(0.0f);
    in().set_virtual_button(pad, true);
    frame_with({{0, {300, 300}}});
    frame_with({{0, {340, 260}}});
    // The controller still measures the finger's movement; the time scale comes in between that
    // value and the direction passed on, which is zero.
    EXPECT_NE(controls->MouseX, 0.0f);
    EXPECT_EQ(look->mouseDirection, Vec2(0.0f));
}

TEST_F(Controls, LeftShiftAndTheOnScreenBreathControlEachOrTogetherHoldTheBreath) {
    const auto& motor = *rig.root->get_component<CharacterMotor>();
    // The case with neither control held needs no row, because the second half of the loop body
    // checks it after each release.
    struct Case {
        bool shift, on_screen;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.shift << c.on_screen);
        in().set_key(Key::left_shift, c.shift);
        if (c.on_screen) controls->HoldBreathOnPressCostom();
        runner.frame();
        EXPECT_EQ(look->breathHolderValtarget, 0.0f);
        EXPECT_NEAR(motor.boostMults, 1.7f, 1e-6);  // set after this frame's decay

        in().set_key(Key::left_shift, false);
        // Called even when the on-screen control was not pressed, so a release without a press
        // must also leave the target at 1.
        controls->HoldBreathOnReleaseCostom();
        runner.frame();
        EXPECT_EQ(look->breathHolderValtarget, 1.0f);
        // With the breath released the boost is no longer set again, so this frame's decay shows.
        EXPECT_LT(motor.boostMults, 1.7f);
    }
}

// The motor's flag must follow the button down and up again; a flag that was only set on a press
// would fail the second half.
TEST_F(Controls, TheJumpButtonIsPassedOnEveryFrame) {
    const auto& motor = *rig.root->get_component<CharacterMotor>();
    in().set_button("Jump", true);
    runner.frame();
    EXPECT_TRUE(motor.inputJump);
    in().set_button("Jump", false);
    runner.frame();
    EXPECT_FALSE(motor.inputJump);
}

TEST_F(Controls, TheWheelRaisesTheScopeZoomsAndLowersItAgain) {
    // Three steps mean indices 0 to 2. The first notch raises the scope straight to index 1, the
    // second reaches 2, and the third has nowhere further to go.
    current().ZoomFOVLists = {60.0f, 24.0f, 12.0f};
    // One notch is 0.1 on the wheel axis. The frame inside the helper applies it, so the returned
    // pair is the rifle's state after that notch.
    const auto wheel = [&](float notches) {
        in().add_axis("Mouse ScrollWheel", 0.1f * notches);
        runner.frame();
        return std::pair(current().Zooming, current().IndexZoom);
    };
    EXPECT_EQ(wheel(1), std::pair(true, 1));
    EXPECT_EQ(wheel(1), std::pair(true, 2));
    EXPECT_EQ(wheel(1), std::pair(true, 2)) << "the last step is as far as it zooms";
    EXPECT_EQ(wheel(-1), std::pair(true, 1));
    EXPECT_EQ(wheel(-1), std::pair(false, 0)) << "down from the first step lowers the scope";
    EXPECT_EQ(wheel(-1), std::pair(false, 0));
    runner.frame();
    EXPECT_FALSE(current().Zooming);
}

TEST_F(Controls, KeysReloadSwitchRifleAndMoveTheAimCorrection) {
    Gun& first = *rifles[0];
    // A count other than zero, so that the emptied clip after the reload key is a visible change.
    first.Clip = 7;
    key_press(Key::r);
    EXPECT_EQ(first.gunState, gun_state::reload_requested);
    EXPECT_EQ(first.Clip, 0);
    EXPECT_EQ(first.AmmoIn, 0);

    // Z lowers the vertical correction by one and X raises it; C and V do the same sideways. Two Z
    // and one X give -1, one C and two V give 1.
    key_press(Key::z);
    key_press(Key::z);
    key_press(Key::x);
    key_press(Key::c);
    key_press(Key::v);
    key_press(Key::v);
    EXPECT_EQ(first.Offset, Vec2(1.0f, -1.0f));

    // Held down, a key counts once.
    in().set_key(Key::c, true);
    // Sideways the correction goes from 1 to 0. Counting C in all five frames would have taken it
    // to -4.
    runner.run_frames(5);
    in().set_key(Key::c, false);
    runner.frame();
    EXPECT_EQ(first.Offset, Vec2(0.0f, -1.0f));

    // With two rifles the second press of Q wraps round to the first.
    key_press(Key::q);
    EXPECT_EQ(rig.holder->CurrentGun.get(), rifles[1]);
    key_press(Key::q);
    EXPECT_EQ(rig.holder->CurrentGun.get(), rifles[0]);
}

// The in-game panel's controls, pressed as a finger would.
struct WiredControls : Controls {
    std::unique_ptr<engine::UiDriver> ui;

    // The base set-up must come first, because the wiring below needs the finished rig.
    void SetUp() override {
        Controls::SetUp();
        engine::Object& canvas = world.scene().create_object("Canvas");
        canvas.add_component<engine::Canvas>();
        engine::Object& pad_object = world.scene().create_object(game::names::look_pad, &canvas);
        auto& look_pad = pad_object.add_component<engine::TouchPad>();
        // The pad covers the left 70 per cent of the canvas at full height, with a zero size
        // adding nothing to the anchors. The buttons are centred at 90 per cent, to the right of
        // it.
        look_pad.anchor_min = {0.0f, 0.0f};
        look_pad.anchor_max = {0.7f, 1.0f};
        look_pad.size = {0.0f, 0.0f};
        // A wrong name on purpose: the drag test can turn the view only if wire_controls replaces
        // it with the name the controller reads.
        look_pad.button_name = "Unwired";
        auto& fire = world.scene().create_object(game::names::shoot_button, &canvas).add_component<engine::Button>();
        fire.anchor_min = fire.anchor_max = {0.9f, 0.3f};
        auto& breath = world.scene().create_object(game::names::hold_breath_button, &canvas).add_component<engine::Button>();
        breath.anchor_min = breath.anchor_max = {0.9f, 0.7f};
        game::wire_controls(rig, fire, breath, look_pad);
        ui = std::make_unique<engine::UiDriver>(runner);
        runner.frame();
    }
};

TEST_F(WiredControls, DraggingTheLookPadTurnsTheViewRightAndUp) {
    // The ten steps add up to 100 pixels right and 50 up, so the totals below do not depend on the
    // step count. The 30 frames after it let the angles settle and must add nothing more.
    ui->drag(game::names::look_pad, {0, 0}, {100, -50}, 10);
    runner.run_frames(30);
    EXPECT_GT(look->rotationXtemp, 0.0f);
    EXPECT_GT(look->rotationYtemp, 0.0f);
    EXPECT_NEAR(look->rotationXtemp, 100 * 0.02f * look->sensitivityX, 1e-3);
    EXPECT_NEAR(look->rotationYtemp, 50 * 0.02f * look->sensitivityY, 1e-3);
    EXPECT_FALSE(controls->canGetXY);
}

TEST_F(WiredControls, HoldBreathHoldsWhilePressedAndFireShootsTheCurrentRifle) {
    const auto button_centre = ui->center_of(game::names::hold_breath_button);
    ASSERT_TRUE(button_centre);
    // The finger is held by hand rather than tapped, so the state can be checked in the middle of
    // the press.
    in().put_finger(0, *button_centre);
    runner.run_frames(5);
    EXPECT_TRUE(controls->_b_HoldBreathIsPressed);
    EXPECT_EQ(look->breathHolderValtarget, 0.0f);
    in().lift_finger(0);
    runner.frame();
    EXPECT_FALSE(controls->_b_HoldBreathIsPressed);
    EXPECT_EQ(look->breathHolderValtarget, 1.0f);

    runner.run_frames(20);  // past the rifle's fire rate since the start of the game clock
    ASSERT_EQ(current().gunState, gun_state::ready);
    ASSERT_TRUE(ui->tap(game::names::shoot_button));
    EXPECT_EQ(current().gunState, gun_state::cooldown);  // bolt-action cool-down after a shot
    // One shot leaves no round in the rifle.
    EXPECT_EQ(current().AmmoIn, 0);
    EXPECT_GT(look->stunY, 5.0f);  // the shot's kick
}

}  // namespace
