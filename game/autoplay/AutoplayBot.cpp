#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/runner/headless_runner.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Hit_Body.h"

namespace game {

namespace {
constexpr int finger = 7;
// The rifles' muzzle speed, for holding over at long range.
constexpr float muzzle_speed = 790.0f;

engine::World& world_of(engine::UiDriver& ui) { return ui.runner().world(); }

// Yaw and pitch (degrees) from the camera's view to a point; positive means right and up.
engine::Vec2 aim_error(const engine::Camera& camera, engine::Vec3 point) {
    const engine::Transform& t = camera.transform();
    const engine::Vec3 to = point - t.position();
    const engine::Vec3 forward = t.forward();
    const auto yaw_of = [](engine::Vec3 v) { return std::atan2(v.x, v.z) * engine::math::rad_to_deg; };
    const auto pitch_of = [](engine::Vec3 v) {
        return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * engine::math::rad_to_deg;
    };
    return {engine::math::delta_angle(yaw_of(forward), yaw_of(to)), pitch_of(to) - pitch_of(forward)};
}
// Where to hold the centre of the view on a zone: a point of its capsule
// that the view sees directly (the head or a leg may hide the middle of the
// body), raised for the bullet's drop as far as the body allows, so that the
// rifle still sees the body under its centre ray.
engine::Vec3 aim_point(engine::World& world, const engine::Camera& camera, const engine::Object& zone) {
    const auto* capsule = zone.get_component<engine::CapsuleCollider>();
    const engine::Transform& t = zone.transform();
    if (!capsule) return t.position();
    engine::Vec3 axis(0.0f);
    axis[capsule->direction] = 1.0f;
    const float along = 0.5f * std::max(capsule->height - 2.0f * capsule->radius, 0.0f);
    const float radius = capsule->radius * t.lossy_scale().y;
    auto* physics = engine::PhysicsSystem::of(world);
    const engine::Vec3 eye = camera.transform().position();
    const auto sees_zone = [&](engine::Vec3 point) {
        if (!physics) return true;
        // From the near plane, as the view sees it: the eye itself sits in the shooter's capsule.
        const engine::Vec3 direction = engine::math::normalized(point - eye);
        const auto hit = physics->raycast(eye + direction * camera.near_clip, direction);
        return hit && hit->object.get() == &zone;
    };
    for (const float a : {0.0f, -0.5f, 0.5f, -0.9f, 0.9f})
        for (const float u : {0.0f, -0.4f, 0.4f}) {
            const engine::Vec3 point = t.transform_point(capsule->center + axis * (a * along)) +
                                       engine::Vec3(0.0f, u * radius, 0.0f);
            const float flight = engine::math::distance(eye, point) / muzzle_speed;
            const float drop = 0.5f * 9.81f * flight * flight;
            const engine::Vec3 held = point + engine::Vec3(0.0f, std::min(drop, (0.7f - u) * radius), 0.0f);
            if (sees_zone(held)) return held;
        }
    return t.transform_point(capsule->center);
}
}  // namespace

bool AutoplayBot::close_briefing(int max_frames) {
    engine::World& world = world_of(ui_);
    if (!ui_.runner().run_until([&] { return world.find("OkBriefButton") != nullptr; }, max_frames)) return false;
    return ui_.tap("OkBriefButton");
}

engine::Object* AutoplayBot::nearest_target_zone() const {
    engine::World& world = world_of(ui_);
    const engine::Camera* camera = engine::Camera::main(world);
    if (!camera) return nullptr;
    engine::Object* best = nullptr;
    float best_distance = std::numeric_limits<float>::infinity();
    for (engine::Object* target : world.find_all_with_tag("Enemy")) {
        const auto* damage = target->get_component<DamageManager>();
        auto* zone = target->get_component_in_children<Hit_Body>();
        if (!damage || damage->hp <= 0 || !zone) continue;
        const float d = engine::math::distance(camera->transform().position(), zone->transform().position());
        if (d < best_distance) {
            best_distance = d;
            best = &zone->object();
        }
    }
    return best;
}

bool AutoplayBot::on_target(const engine::Object& zone) const {
    engine::World& world = world_of(ui_);
    const engine::Camera* camera = engine::Camera::main(world);
    auto* physics = engine::PhysicsSystem::of(world);
    if (!camera || !physics) return false;
    const engine::Ray ray = camera->viewport_point_to_ray({0.5f, 0.5f});
    const auto hit = physics->raycast(ray.origin, ray.direction);
    return hit && hit->object.get() == &zone;
}

void AutoplayBot::lift() {
    if (!finger_down_) return;
    ui_.runner().input().lift_finger(finger);
    ui_.runner().frame();
    finger_down_ = false;
}

bool AutoplayBot::aim_at(const engine::Object& zone, int max_frames) {
    engine::World& world = world_of(ui_);
    const auto pad = ui_.center_of("LookPad");
    if (!pad) return false;
    const engine::Handle<engine::Object> target(const_cast<engine::Object&>(zone));
    int steady = 0;
    for (int frame = 0; frame < max_frames && target; ++frame) {
        const engine::Camera* camera = engine::Camera::main(world);
        if (!camera) break;
        const engine::Vec2 error = aim_error(*camera, aim_point(world, *camera, *target));
        // Close enough and resting on the body: hold still until the view has settled there.
        if (std::abs(error.x) < 0.05f && std::abs(error.y) < 0.05f && on_target(*target)) {
            lift();
            ui_.runner().frame();
            if (on_target(*target) && ++steady >= 10) return true;
            continue;
        }
        steady = 0;
        // Proportional drags with a cap, like a careful thumb; the pad is re-gripped
        // before the finger would leave it.
        const float gain = 0.35f * camera->field_of_view / 60.0f;
        const engine::Vec2 step{std::clamp(error.x / gain, -30.0f, 30.0f), std::clamp(-error.y / gain, -30.0f, 30.0f)};
        if (!finger_down_ || glm::length(finger_ + step - *pad) > 150.0f) {
            lift();
            finger_ = *pad;
            ui_.runner().input().put_finger(finger, finger_);
            ui_.runner().frame();
            finger_down_ = true;
        }
        finger_ += engine::Vec2(step.x * 0.25f, step.y * 0.25f);
        ui_.runner().input().put_finger(finger, finger_);
        ui_.runner().frame();
    }
    lift();
    return target && on_target(*target);
}

bool AutoplayBot::fire() { return ui_.tap("ShootButton"); }

bool AutoplayBot::shoot_nearest_target() {
    engine::Object* zone = nearest_target_zone();
    if (!zone || !aim_at(*zone)) return false;
    return fire();
}

bool AutoplayBot::play_mission(int max_frames) {
    engine::World& world = world_of(ui_);
    const auto ended = [&] { return world.find("LevelCompletePanel") || world.find("LevelFailedPanel"); };
    if (!close_briefing()) return false;
    const std::uint64_t start = ui_.runner().frames_run();
    while (!ended() && ui_.runner().frames_run() - start < static_cast<std::uint64_t>(max_frames)) {
        // Between shots: wait until the view is the scope's again and the fire button is back.
        if (!world.find("ShootButton")) {
            ui_.runner().frame();
            continue;
        }
        if (!shoot_nearest_target()) ui_.runner().frame();
    }
    return ended();
}

}  // namespace game
