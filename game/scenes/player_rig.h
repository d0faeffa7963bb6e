#pragma once
// The player's first-person rig: the root "Player" with the character motor,
// the look controller, the gun holder and the controls; the pivot the look
// controller turns; the view camera; the camera that draws only the rifle
// model, and under it the place where the rifles go. wire_controls binds the
// in-game panel's fire and hold-breath buttons and the look pad to the rig.

#include "engine/core/handle.h"
#include "engine/core/scene.h"

namespace engine {
class Button;
class TouchPad;
}  // namespace engine
class FPSController;
class GunHanddle;
class FPSInputController;

namespace game {

struct PlayerRig {
    engine::Handle<engine::Object> root, pivot, view_camera, rifle_camera, rifle_parent;
    engine::Handle<FPSController> look;
    engine::Handle<GunHanddle> holder;
    engine::Handle<FPSInputController> input;
};

PlayerRig build_player_rig(engine::Scene& scene);

// The fire button fires the current rifle, the hold-breath button holds the
// breath while it is pressed, and the look pad drives the virtual button the
// controls follow.
void wire_controls(PlayerRig& rig, engine::Button& fire, engine::Button& hold_breath, engine::TouchPad& look_pad);

}  // namespace game
