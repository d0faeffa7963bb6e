#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/runner/headless_runner.h"
#include "engine/ui/slider.h"
#include "game/actors/DamageManager.h"
#include "game/actors/Hit_Body.h"
#include "game/actors/Hit_Head.h"
#include "game/bullet/AS_Bullet.h"
#include "game/bullet/AS_Environment.h"
#include "game/bullet/AS_SniperManager.h"
#include "game/bullet/bullet_path.h"
#include "game/mission/gunCustom.h"
#include "game/rifle/Gun.h"
#include "game/scenes/scene_names.h"

namespace game {

namespace {
constexpr int finger = 7;
// A second thumb on BREATH while the cross hairs close on the target.
constexpr int breath_finger = 6;

engine::World& world_of(engine::UiDriver& ui) { return ui.runner().world(); }

float yaw_of(engine::Vec3 v) { return std::atan2(v.x, v.z) * engine::math::rad_to_deg; }
float pitch_of(engine::Vec3 v) { return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * engine::math::rad_to_deg; }

// Yaw and pitch (degrees) from the camera's view to a point; positive means right and up.
engine::Vec2 aim_error(const engine::Camera& camera, engine::Vec3 point) {
    const engine::Transform& t = camera.transform();
    const engine::Vec3 to = point - t.position();
    const engine::Vec3 forward = t.forward();
    return {engine::math::delta_angle(yaw_of(forward), yaw_of(to)), pitch_of(to) - pitch_of(forward)};
}

// The middle of a zone's capsule, or its object's position.
engine::Vec3 zone_centre(const engine::Object& zone) {
    const auto* capsule = zone.get_component<engine::CapsuleCollider>();
    return capsule ? zone.transform().transform_point(capsule->center) : zone.transform().position();
}

// A point of the zone's capsule that `eye` sees directly (a head or a leg
// may hide the middle of the body), or its middle when none is seen.
engine::Vec3 visible_point(engine::World& world, engine::Vec3 eye, const engine::Object& zone) {
    const auto* capsule = zone.get_component<engine::CapsuleCollider>();
    auto* physics = engine::PhysicsSystem::of(world);
    if (!capsule || !physics) return zone_centre(zone);
    engine::Vec3 axis(0.0f);
    axis[capsule->direction] = 1.0f;
    const float along = 0.5f * std::max(capsule->height - 2.0f * capsule->radius, 0.0f);
    const float radius = capsule->radius * zone.transform().lossy_scale().y;
    for (const float a : {0.0f, -0.5f, 0.5f, -0.9f, 0.9f})
        for (const float u : {0.0f, -0.4f, 0.4f}) {
            const engine::Vec3 point =
                zone.transform().transform_point(capsule->center + axis * (a * along)) + engine::Vec3(0.0f, u * radius, 0.0f);
            const engine::Vec3 direction = engine::math::normalized(point - eye);
            // From just outside the sniper's own body.
            const auto hit = physics->raycast(eye + direction * 1.0f, direction);
            if (hit && hit->object.get() == &zone) return point;
        }
    return zone_centre(zone);
}

// How wide a zone looks from `eye`, degrees: the capsule's radius.
float zone_half_angle(const engine::Object& zone, engine::Vec3 eye) {
    const auto* capsule = zone.get_component<engine::CapsuleCollider>();
    const float radius = capsule ? capsule->radius * zone.transform().lossy_scale().y : 0.3f;
    return std::atan2(radius, engine::math::distance(eye, zone_centre(zone))) * engine::math::rad_to_deg;
}

// A fired bullet has not landed yet.
bool bullet_in_flight(engine::World& world) {
    // The rifles' bullets fly one at a time.
    const AS_Bullet* bullet = world.find_first<AS_Bullet>();
    return bullet && bullet->InFlight();
}

// The body a struck collider belongs to.
const DamageManager* struck_body(const engine::RaycastHit& hit) {
    return hit.object ? hit.object->get_component_in_parent<DamageManager>() : nullptr;
}
}  // namespace

Gun* AutoplayBot::rifle() const {
    gunCustom* mission = world_of(ui_).find_first<gunCustom>();
    return mission && mission->_gun ? mission->_gun.get() : nullptr;
}

bool AutoplayBot::close_briefing(int max_frames) {
    engine::World& world = world_of(ui_);
    if (!ui_.runner().run_until([&] { return world.find(game::names::ok_brief_button) != nullptr; }, max_frames)) return false;
    return ui_.tap(game::names::ok_brief_button);
}

engine::Object* AutoplayBot::nearest_target_zone() const {
    engine::World& world = world_of(ui_);
    const engine::Camera* camera = engine::Camera::main(world);
    if (!camera) return nullptr;
    const Gun* gun = rifle();
    const int damage = gun && gun->Bullets ? gun->Bullets->get_component<AS_Bullet>()->Damage : 100;
    engine::Object* best = nullptr;
    float best_distance = std::numeric_limits<float>::infinity();
    for (engine::Object* target : world.find_all_with_tag("Enemy")) {
        const auto* body = target->get_component<DamageManager>();
        auto* body_zone = target->get_component_in_children<Hit_Body>();
        if (!body || body->hp <= 0 || !body_zone) continue;
        engine::Object* zone = &body_zone->object();
        // Where one body shot does not kill it and one head shot does, it
        // takes the harder shot: one hit of a few tries beats a run of body
        // hits with no miss allowed, and a wounded carnivore charges.
        auto* head = target->get_component_in_children<Hit_Head>();
        if (head && static_cast<long long>(body_zone->DamageMult) < body->hp &&
            head->DamageMult * static_cast<float>(damage) >= static_cast<float>(body->hp))
            zone = &head->object();
        // The one nearest the cross hairs: the shortest turn is the quickest shot.
        const engine::Vec2 off = aim_error(*camera, zone->transform().position());
        const float d = std::abs(off.x) + std::abs(off.y);
        if (d < best_distance) {
            best_distance = d;
            best = zone;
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

void AutoplayBot::hold_breath(bool hold) {
    if (hold == breath_held_) return;
    if (hold) {
        const auto at = ui_.center_of(game::names::hold_breath_button);
        if (!at) return;
        ui_.put_finger(breath_finger, *at);
    } else {
        ui_.lift_finger(breath_finger);
    }
    breath_held_ = hold;
}

void AutoplayBot::lift() {
    if (!finger_down_) return;
    ui_.lift_finger(finger);
    ui_.runner().frame();
    finger_down_ = false;
}

void AutoplayBot::set_scope(bool up) {
    engine::World& world = world_of(ui_);
    engine::Object* slider_object = world.find(game::names::zoom_slider);
    if (!slider_object) return;
    const auto* slider = slider_object->get_component<engine::Slider>();
    if (!slider || (up ? slider->value() >= slider->max_value : slider->value() <= slider->min_value)) return;
    if (!ui_.center_of(game::names::zoom_slider)) return;
    // A thumb slides the zoom all the way up, or down, as a player would.
    lift();
    if (up)
        ui_.drag(game::names::zoom_slider, {-200.0f, 0.0f}, {205.0f, 0.0f}, 12);
    else
        ui_.drag(game::names::zoom_slider, {200.0f, 0.0f}, {-205.0f, 0.0f}, 12);
    // The scope's field of view eases over a few frames.
    ui_.runner().run_frames(up ? 40 : 20);
}

bool AutoplayBot::aim_at(const engine::Object& zone, int max_frames) {
    engine::World& world = world_of(ui_);
    const auto pad = ui_.center_of(game::names::look_pad);
    if (!pad) return false;
    const engine::Handle<engine::Object> target(const_cast<engine::Object&>(zone));
    const Gun* gun = rifle();
    const AS_Bullet* bullet = gun && gun->Bullets ? gun->Bullets->get_component<AS_Bullet>() : nullptr;
    const float speed = bullet ? bullet->MuzzleVelocity : 790.0f;
    const auto* bullet_body = gun && gun->Bullets ? gun->Bullets->get_component<engine::Rigidbody>() : nullptr;
    auto* physics = engine::PhysicsSystem::of(world);
    const engine::Vec3 gravity =
        physics && (!bullet_body || bullet_body->use_gravity)
            ? physics->gravity() * (bullet_body ? bullet_body->gravity_scale : 1.0f)
            : engine::Vec3(0.0f);
    const engine::Vec3 wind = AS_SniperKit::Environment
                                  ? AS_SniperKit::Environment->WindSpeed * (bullet ? bullet->WindScale : 1.0f)
                                  : engine::Vec3(0.0f);

    // The animal's ground motion, from its body's root: a head bobs with the
    // gait, and leading the bob would throw the shot off.
    const engine::Object& mover = zone.get_component_in_parent<DamageManager>()
                                      ? zone.get_component_in_parent<DamageManager>()->object()
                                      : zone;
    const engine::Handle<engine::Object> body(const_cast<engine::Object&>(mover));
    const bool head_shot = zone.get_component<Hit_Head>() != nullptr;
    engine::Vec3 last = mover.transform().position();
    engine::Vec3 velocity(0.0f);
    // Its velocity a third of a second ago: a turning animal is not led
    // until it runs straight again.
    std::array<engine::Vec3, 20> history{};
    // Where on the zone to hold, as seen from the sniper's spot: refreshed
    // now and then as the animal turns.
    engine::Vec3 offset(0.0f);
    int steady = 0;
    engine::Vec2 last_sky(0.0f);
    engine::Handle<DamageManager> hit_points;
    if (auto* owner = const_cast<engine::Object&>(zone).get_component_in_parent<DamageManager>()) hit_points = *owner;
    const bool alive_at_start = hit_points && hit_points->hp > 0;
    for (int frame = 0; frame < max_frames && target; ++frame) {
        const engine::Camera* camera = engine::Camera::main(world);
        if (!camera || !world.find(game::names::shoot_button)) break;
        // A bullet already on its way may bring it down first.
        if (alive_at_start && hit_points && hit_points->hp <= 0) break;
        // The animal's ground velocity, smoothed over a few frames.
        const engine::Vec3 now = zone_centre(*target);
        const engine::Vec3 ground = body ? body->transform().position() : now;
        const float dt = world.clock().delta_time();
        if (dt > 0.0f) velocity = engine::math::lerp(velocity, (ground - last) / dt, 0.2f);
        last = ground;
        const engine::Vec3 before = history[static_cast<std::size_t>(frame) % history.size()];
        history[static_cast<std::size_t>(frame) % history.size()] = velocity;
        // Lead it by the flight, hold over for the drop, into the wind.
        const engine::Vec3 eye = camera->transform().position();
        // Its course is steady enough when a turn like the last third of a
        // second's would move it less than half the zone's width
        // while the bullet flies.
        const float flight_time = engine::math::distance(eye, now) / speed;
        const float zone_radius = engine::math::distance(eye, now) *
                                  std::tan(zone_half_angle(*target, eye) * engine::math::deg_to_rad);
        const bool steady_course = frame >= static_cast<int>(history.size()) &&
                                   glm::distance(before, velocity) * flight_time < 0.5f * zone_radius;
        if (frame % 15 == 0) offset = visible_point(world, eye, *target) - now;
        engine::Vec3 aim = now + offset;
        for (int i = 0; i < 3; ++i) {
            const float flight = engine::math::distance(eye, aim) / speed;
            aim = now + offset + velocity * flight - 0.5f * (gravity + wind) * flight * flight;
        }
        const engine::Vec2 error = aim_error(*camera, aim);
        // A head is small and swings with the gait: it is held closer.
        const float tolerance = (head_shot ? 0.3f : 0.5f) * zone_half_angle(*target, eye);
        // A long turn goes quicker with the scope down; it comes up once the
        // target is near the middle of the view.
        const float off = std::max(std::abs(error.x), std::abs(error.y));
        if (off > 3.0f) {
            set_scope(false);
        } else if (off < 1.0f) {
            set_scope(true);
        }
        // Steady the scope for the last of the way in, as a player does.
        hold_breath(std::abs(error.x) < 5.0f * tolerance && std::abs(error.y) < 5.0f * tolerance);
        // How fast the point to hold moves across the sky: the thumb follows
        // it, and closes what is left of the error a quarter a frame.
        const engine::Vec2 sky{yaw_of(aim - eye), pitch_of(aim - eye)};
        const engine::Vec2 drift =
            frame > 0 ? engine::Vec2(engine::math::delta_angle(last_sky.x, sky.x), sky.y - last_sky.y) : engine::Vec2(0.0f);
        last_sky = sky;
        if (std::abs(error.x) < tolerance && std::abs(error.y) < tolerance) {
            // Only with the path clear of every wrong animal.
            bool clear = true;
            if (physics) {
                const BulletLaunch launch{eye, camera->transform().forward() * speed, gravity, wind};
                const auto not_the_sniper = [](const engine::RaycastHit& h) { return !h.object || h.object->tag() != "Player"; };
                if (const auto hit =
                        first_hit_on_path(*physics, launch, 2000.0f, engine::default_raycast_layers, not_the_sniper))
                    if (const DamageManager* struck = struck_body(*hit))
                        clear = struck->object().tag() != "pedestrian" ||
                                struck == target->get_component_in_parent<DamageManager>();
            }
            // The thumb rests on the pad: a finger that stands still turns
            // nothing, and it comes off once the shot is away.
            if (clear && steady_course && ++steady >= 3) return true;
        } else {
            steady = 0;
        }
        // Drags with a cap, like a careful thumb; the pad is re-gripped
        // before the finger would leave it.
        const float gain = 0.35f * camera->field_of_view / 60.0f;
        const engine::Vec2 turn = drift + 0.25f * error;
        const engine::Vec2 step{std::clamp(turn.x / gain, -7.5f, 7.5f), std::clamp(-turn.y / gain, -7.5f, 7.5f)};
        if (!finger_down_ || glm::length(finger_ + step - *pad) > 150.0f) {
            lift();
            finger_ = *pad;
            ui_.put_finger(finger, finger_);
            ui_.runner().frame();
            finger_down_ = true;
        }
        finger_ += step;
        ui_.put_finger(finger, finger_);
        ui_.runner().frame();
    }
    lift();
    hold_breath(false);
    return false;
}

bool AutoplayBot::fire() {
    const bool fired = ui_.tap(game::names::shoot_button);
    // The thumbs come off BREATH and the look pad once the shot is away.
    hold_breath(false);
    lift();
    return fired;
}

bool AutoplayBot::shoot_nearest_target() {
    engine::Object* zone = nearest_target_zone();
    if (!zone || !aim_at(*zone)) return false;
    return fire();
}

bool AutoplayBot::play_mission(int max_frames) {
    engine::World& world = world_of(ui_);
    const auto ended = [&] { return world.find(game::names::level_complete_panel) || world.find(game::names::level_failed_panel); };
    if (!close_briefing()) return false;
    const std::uint64_t start = ui_.runner().frames_run();
    while (!ended() && ui_.runner().frames_run() - start < static_cast<std::uint64_t>(max_frames)) {
        // Between shots: wait until the view is the scope's again and the
        // fire button is back, and for the last bullet to land.
        if (!world.find(game::names::shoot_button) || bullet_in_flight(world)) {
            ui_.runner().frame();
            continue;
        }
        if (!shoot_nearest_target()) ui_.runner().frame();
    }
    return ended();
}

}  // namespace game
