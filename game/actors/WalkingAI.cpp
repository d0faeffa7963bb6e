/*
 * Steers one walker round its waypoint list: each frame it steps forward along its own heading,
 * then eases that heading toward the current target. Arrival is not measured by distance; a
 * trigger contact advances currentIndex, and the next update turns toward the waypoint it then
 * selects.
 */
#include "game/actors/WalkingAI.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/wiring.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"

void WalkingAI::on_start() {
    _rb = get_component<engine::Rigidbody>();
    startTime = static_cast<float>(clock().time());
    if (humanbody && !waypoint.empty() && waypoint.front()) {
        journeyLength = engine::math::distance(humanbody->transform().position(), waypoint.front()->transform().position());
        engine::log::chatter(engine::LogLevel::info, std::to_string(journeyLength));
    }
}

void WalkingAI::update() {
    const float dt = clock().delta_time();
    engine::Transform& body = transform();
    body.translate(engine::math::forward * (speed * dt), engine::Space::self);
    // An empty loop has nothing to turn to: the walker keeps its heading.
    if (currentIndex < 0 || static_cast<std::size_t>(currentIndex) >= waypoint.size()) return;
    const auto& target = waypoint[static_cast<std::size_t>(currentIndex)];
    if (!target) return;
    // Height and all: a walker climbs toward a waypoint above it.
    const engine::Vec3 direction = target->transform().position() - body.position();
    // Standing on the waypoint leaves no direction to look along, so the heading stays.
    if (engine::math::magnitude(direction) < engine::math::epsilon) return;
    lookPos = engine::math::look_rotation(direction);
    // The blend is a share of the remaining turn: at rate 1.1 and a 0.02 s frame it is 2.2%, so
    // turning slows as it closes in.
    body.set_local_rotation(engine::math::slerp(body.local_rotation(), lookPos, dt * _f_rotationSpeed));
}

void WalkingAI::on_trigger_enter(engine::Collider& /*other*/) {
    currentIndex += 1;
    changeDirection = true;
    // With three waypoints, 2 becomes 3 and wraps to 0; an empty list also gives 0, which update's
    // bounds check rejects.
    if (currentIndex >= static_cast<std::int32_t>(waypoint.size())) currentIndex = 0;
}

void WalkingAI::check_wiring(engine::Wiring& wiring) const {
    wiring.not_empty("waypoint", waypoint);
    wiring.all_set("waypoint", waypoint);
}
