/*
 * Turns the body toward the current route point each frame, while trigger contacts advance the
 * index that picks that point. Both halves do nothing until _b_meatingDone is set. After a counted
 * contact a guard flag blocks further ones until a delayed call clears it.
 */
#include "game/actors/RouteSteering.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/wiring.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace {
constexpr float trigger_release_delay = 0.5f;
}  // namespace

void RouteSteering::update() {
    if (!_b_meatingDone) return;
    // A route with no point left to steer to leaves the facing as it is.
    if (currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= waypoint.size()) return;
    const engine::Handle<engine::Object>& target = waypoint[static_cast<std::size_t>(currentIndex)];
    if (!target) return;
    engine::Transform& body = transform();
    engine::Vec3 direction = target->transform().position() - body.position();
    // Height is dropped so the body turns without tilting; a point straight above or below then
    // leaves no direction to face, hence the length check below.
    direction.y = 0.0f;
    if (engine::math::magnitude(direction) < engine::math::epsilon) return;
    lookPos = engine::math::look_rotation(direction);
    const float dt = clock().delta_time();
    body.set_local_rotation(engine::math::slerp(body.local_rotation(), lookPos, dt * _f_rotationSpeed * 100.0f));
}

void RouteSteering::on_trigger_enter(engine::Collider& other) {
    if (!_b_meatingDone || _b_InAnyCollider) return;
    if (!object().compare_tag("Enemy")) return;
    // Any volume tagged WayPoints counts, not just the one being steered to.
    if (!other.object().compare_tag("WayPoints")) return;
    currentIndex += 1;
    engine::log::chatter(engine::LogLevel::info, object().name() + " this obj name");
    engine::log::chatter(engine::LogLevel::info, std::to_string(currentIndex) + " its currenr index");
    // The route is a loop: with four points, index 3 goes to 4 and wraps to 0. The log above shows
    // the 4.
    if (currentIndex >= static_cast<std::int32_t>(waypoint.size())) currentIndex = 0;
    _b_InAnyCollider = true;
    invoke("SetTriggersSomeLate", trigger_release_delay, [this] { SetTriggersSomeLate(); });
}

void RouteSteering::SetTriggersSomeLate() { _b_InAnyCollider = false; }

void RouteSteering::check_wiring(engine::Wiring& wiring) const {
    wiring.not_empty("waypoint", waypoint);
    wiring.all_set("waypoint", waypoint);
}
