/*
 * Turns touches, keys and buttons into calls on FPSmotor and gunHanddle, which sit on the same
 * object. In each update the followed finger's movement becomes look input, then the breath, the
 * zoom and the remaining keys are handled. The on-screen hold-breath control only sets a flag,
 * which update reads together with the shift key.
 */
#include "game/rifle/FPSInputController.h"

#include "engine/input/input.h"
#include "engine/time/clock.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/GunHanddle.h"
#include "game/rifle/MouseLock.h"

using engine::Key;
using engine::Vec2;

void FPSInputController::f_shoot() { gunHanddle->Shoot(); }

void FPSInputController::f_Zoom() { gunHanddle->Zoom(); }

void FPSInputController::HoldBreathOnPressCostom() { _b_HoldBreathIsPressed = true; }

void FPSInputController::HoldBreathOnReleaseCostom() { _b_HoldBreathIsPressed = false; }

void FPSInputController::on_create() {
    FPSmotor = get_component<FPSController>();
    gunHanddle = get_component<GunHanddle>();
}

void FPSInputController::on_start() { MouseLock::MouseLocked = true; }

void FPSInputController::update() {
    const engine::Input& in = input();

    // Runs before Aim, so the view turns by this frame's finger movement and not by the last
    // one's.
    follow_look_finger();
    // A drag turns the view by its length in pixels, whatever the frame rate;
    // a paused game takes no look.
    const float look = clock().time_scale() > 0.0f ? 1.0f : 0.0f;
    FPSmotor->Aim(Vec2(MouseX * look, MouseY * yAxisInvertMultiplier * look));
    FPSmotor->Jump(in.button("Jump"));

    const bool held = in.key(Key::left_shift) || _b_HoldBreathIsPressed;
    if (held) FPSmotor->Boost(1.7f);
    // The request is written anew in each update, 1 first and 0 over it while held, so nothing has
    // to undo it once the key is up.
    FPSmotor->Holdbreath(1.0f);
    if (held) FPSmotor->Holdbreath(0.0f);

    if (in.axis("Mouse ScrollWheel") < 0.0f) gunHanddle->ZoomAdjust(-1);
    if (in.axis("Mouse ScrollWheel") > 0.0f) gunHanddle->ZoomAdjust(1);

    read_keys();
}

void FPSInputController::follow_look_finger() {
    const engine::Input& in = input();
    // canGetXY locks on to one finger: another that lands later cannot take over the view until
    // the pad is released.
    if (in.touch_count() > 0 && !canGetXY && in.virtual_button(look_pad_button)) {
        canGetXY = true;
        for (const engine::Touch& touch : in.touches()) {
            if (touch.phase == engine::TouchPhase::began) {
                mouseTouchId = touch.finger_id;
                break;
            }
        }
    }

    // The release has to zero the input itself, because the next branch keeps old values when the
    // finger is missing and the view would go on turning.
    if (in.virtual_button_up(look_pad_button)) {
        canGetXY = false;
        MouseX = 0.0f;
        MouseY = 0.0f;
    } else if (canGetXY) {
        // A followed finger missing this frame keeps the last frame's input.
        if (const engine::Touch* touch = in.find_touch(mouseTouchId)) {
            MouseX = touch->delta_position.x * sensitivityX;
            // Screen pixels grow downwards; the look's y grows upwards, so dragging up raises the view.
            MouseY = -touch->delta_position.y * sensitivityY;
        }
    } else {
        MouseX = 0.0f;
        MouseY = 0.0f;
    }
}

void FPSInputController::read_keys() {
    const engine::Input& in = input();
    if (in.key_down(Key::r)) gunHanddle->Reload();
    if (in.key_down(Key::q)) gunHanddle->SwitchGun();
    if (in.key_down(Key::z)) gunHanddle->OffsetAdjust(Vec2(0.0f, -1.0f));
    if (in.key_down(Key::x)) gunHanddle->OffsetAdjust(Vec2(0.0f, 1.0f));
    if (in.key_down(Key::c)) gunHanddle->OffsetAdjust(Vec2(-1.0f, 0.0f));
    if (in.key_down(Key::v)) gunHanddle->OffsetAdjust(Vec2(1.0f, 0.0f));
}
