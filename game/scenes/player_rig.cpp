#include "game/scenes/player_rig.h"

#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/touch_pad.h"
#include "game/progress/PlayerSettings.h"
#include "game/rifle/CharacterMotor.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/FPSInputController.h"
#include "game/rifle/GunHanddle.h"
#include "game/scenes/rifles.h"

namespace game {

namespace {
// The player stands on the sniper's spot: the capsule rests on the ground and
// the eyes (the pivot, and the camera's bob above it) stay inside it, so the
// rifle's centre ray never strikes the shooter.
constexpr engine::Vec3 capsule_centre{0.0f, 1.0f, 0.0f};
constexpr engine::Vec3 eye_height{0.0f, 1.5f, 0.0f};
}  // namespace

PlayerRig build_player_rig(engine::Scene& scene) {
    PlayerRig rig;
    engine::Object& root = scene.create_object("Player");
    root.set_tag("Player");
    root.add_component<engine::CharacterController>().center = capsule_centre;
    root.add_component<CharacterMotor>();
    auto& look = root.add_component<FPSController>();
    auto& holder = root.add_component<GunHanddle>();
    // Created after the look controller and the holder, which it finds on its object.
    auto& controls = root.add_component<FPSInputController>();
    // The player's look speed and direction from the settings.
    const float look_speed = static_cast<float>(PlayerSettings::GetLookSensitivity()) / 100.0f;
    controls.sensitivityX *= look_speed;
    controls.sensitivityY *= look_speed;
    controls.yAxisInvertMultiplier = PlayerSettings::GetInvertLook() ? -1.0f : 1.0f;

    engine::Object& pivot = scene.create_object("FPSmain", &root);
    pivot.transform().set_local_position(eye_height);

    engine::Object& view = scene.create_object("FPSCamera", &pivot);
    view.set_tag("MainCamera");
    auto& view_camera = view.add_component<engine::Camera>();
    view_camera.field_of_view = 60.0f;
    view_camera.culling_mask = ~(1 << rifle_layer);

    engine::Object& gun_view = scene.create_object("GunView", &view);
    auto& rifle_camera = gun_view.add_component<engine::Camera>();
    rifle_camera.depth = 1.0f;
    rifle_camera.clear_depth_only = true;
    rifle_camera.culling_mask = 1 << rifle_layer;

    engine::Object& rifles = scene.create_object("Guns", &gun_view);
    rifles.set_layer(rifle_layer);

    look.FPSCamera = view_camera;
    look.FPSmain = pivot;
    look.GunView = rifle_camera;
    holder.FPScamera = view_camera;

    rig.root = root;
    rig.pivot = pivot;
    rig.view_camera = view;
    rig.rifle_camera = gun_view;
    rig.rifle_parent = rifles;
    rig.look = look;
    rig.holder = holder;
    rig.input = controls;
    return rig;
}

void wire_controls(PlayerRig& rig, engine::Button& fire, engine::Button& hold_breath, engine::TouchPad& look_pad) {
    engine::Handle<FPSInputController> controls = rig.input;
    fire.on_click = [controls] { controls->f_shoot(); };
    hold_breath.on_press = [controls] { controls->HoldBreathOnPressCostom(); };
    hold_breath.on_release = [controls] { controls->HoldBreathOnReleaseCostom(); };
    look_pad.button_name = FPSInputController::look_pad_button;
}

}  // namespace game
