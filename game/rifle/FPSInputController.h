#pragma once
// The player's controls: the look pad's finger turns the view, the on-screen
// fire and hold-breath controls call in here, and on a desktop the keys, the
// mouse wheel and the jump button do the rest.

#include "engine/core/component.h"

class GunHanddle;
class FPSController;

class FPSInputController : public engine::Component {
    ENGINE_COMPONENT(FPSInputController)
public:
    // The virtual button the look pad holds.
    static constexpr const char* look_pad_button = "LeftTouchPad";

    engine::Handle<GunHanddle> gunHanddle;   // found when created, on the same object
    engine::Handle<FPSController> FPSmotor;  // found when created, on the same object
    // Look units per pixel of finger movement, at any frame rate: with the look
    // controller's 15 a pixel turns the view 0.3 degrees, less through the scope.
    float sensitivityX = 0.02f;
    float sensitivityY = 0.02f;
    float MouseX = 0.0f;  // horizontal look input of this frame
    float MouseY = 0.0f;  // vertical look input of this frame
    bool canGetXY = false;  // the look pad is held and a finger is followed
    int mouseTouchId = 0;   // finger id of the followed touch
    float yAxisInvertMultiplier = 1.0f;  // -1 turns the view down when dragging up
    bool _b_HoldBreathIsPressed = false;

    void f_shoot();
    void f_Zoom();
    void HoldBreathOnPressCostom();
    void HoldBreathOnReleaseCostom();

private:
    void on_create() override;
    void on_start() override;
    void update() override;
    void follow_look_finger();
    void read_keys();
};
