#include "game/scenes/bullet_camera_rig.h"

#include <cmath>

#include "engine/animation/animation_controller.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/screen_effects.h"
#include "game/bullet/AS_Bullet.h"
#include "game/bullet/actionCam.h"

namespace game {

namespace {
using engine::Vec3;

// The circling shot: from behind the bullet, a little to its left, round to
// its right side, always looking at it. Scaled seconds: at the detection's
// time scale of 0.05 it lasts ten real seconds.
constexpr float circle_seconds = 0.5f;
constexpr float circle_radius = 1.6f;
constexpr float circle_height = 0.35f;
constexpr float circle_from_degrees = 200.0f;
constexpr float circle_to_degrees = 90.0f;

void circle_the_bullet(engine::Object& rig, float phase) {
    const float degrees = engine::math::lerp(circle_from_degrees, circle_to_degrees, engine::math::clamp01(phase));
    const float radians = degrees * engine::math::deg_to_rad;
    const Vec3 at{std::sin(radians) * circle_radius, circle_height, std::cos(radians) * circle_radius};
    rig.transform().set_local_position(at);
    rig.transform().set_local_rotation(engine::math::look_rotation(-at));
}
}  // namespace

void build_bullet_camera_rig(engine::Object& bullet) {
    engine::Object& rig = bullet.scene().create_object("CustomCamAnim", &bullet);
    rig.set_active(false);
    circle_the_bullet(rig, 0.0f);

    auto& camera = rig.add_component<engine::Camera>();
    camera.near_clip = 0.05f;
    // Above every other view while the shot is followed.
    camera.depth = 2.0f;

    rig.add_component<engine::AnimationController>().add_state("CustomBulletCam", circle_seconds, false,
                                                               circle_the_bullet);
    rig.add_component<engine::MotionBlur>();
    rig.add_component<engine::RadialBlur>();
    rig.add_component<engine::DepthOfField>().focus = bullet;
    rig.add_component<actionCam>();

    if (auto* flight = bullet.get_component<AS_Bullet>()) flight->CustomCamAnim = rig;
}

}  // namespace game
