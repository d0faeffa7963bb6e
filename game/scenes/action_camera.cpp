#include "game/scenes/action_camera.h"

#include "engine/audio/audio_listener.h"
#include "engine/render/camera.h"
#include "engine/render/screen_effects.h"
#include "game/bullet/AP_BulletFollowPreset.h"
#include "game/bullet/AP_BulletFollowPreset8.h"
#include "game/bullet/AS_ActionCamera.h"
#include "game/bullet/BulletCameraSkip.h"

namespace game {

namespace {
constexpr float action_field_of_view = 60.0f;
}  // namespace

engine::Handle<AS_ActionCamera> build_action_camera(engine::Scene& scene) {
    engine::Object& root = scene.create_object("ActionCamera");

    auto& camera = root.add_component<engine::Camera>();
    camera.field_of_view = action_field_of_view;
    // Drawn before the scope views, so that it never hides them while both are on.
    camera.depth = -1.0f;
    camera.set_enabled(false);
    root.add_component<engine::AudioListener>().set_enabled(false);
    root.add_component<engine::MotionBlur>();

    auto& action = root.add_component<AS_ActionCamera>();
    // Until the first action ends the camera eases toward this, so it starts at the camera's own.
    action.FOVTarget = action_field_of_view;
    action.ActionPresets.emplace_back(
        scene.create_object("BulletFollowPreset8", &root).add_component<AP_BulletFollowPreset8>());
    action.ActionPresets.emplace_back(
        scene.create_object("BulletFollowPreset", &root).add_component<AP_BulletFollowPreset>());
    // A tap skips the ride to the strike.
    root.add_component<BulletCameraSkip>().ActionCam = action;
    return action;
}

}  // namespace game
