/*
 * Shows a target's remaining health as a bar filled in proportion to the hit points its parent's
 * DamageManager held at start.
 */
#include "game/mission/healthCanvas.h"

#include "engine/core/object.h"
#include "engine/core/wiring.h"
#include "engine/ui/image.h"
#include "game/actors/DamageManager.h"

void healthCanvas::on_start() {
    engine::Object* body = object().parent();
    DamageManager* damage = body ? body->get_component<DamageManager>() : nullptr;
    if (!damage) throw engine::MissingReference("healthCanvas needs a DamageManager on its parent object");
    // Taken once, as the full mark for every later hit: with 120 here, 30 hit points left fill
    // 0.25 of the bar.
    startHealth = damage->hp;
}

void healthCanvas::update() {
    if (Camera_pos) transform().look_at(Camera_pos->transform().position());
}

void healthCanvas::HealthIndicator(int damage) {
    // A body whose starting hit points were 0 or less shows an empty bar.
    const float full = static_cast<float>(startHealth);
    health->set_fill_amount(full > 0.0f ? static_cast<float>(damage) / full : 0.0f);
}

void healthCanvas::check_wiring(engine::Wiring& wiring) const {
    wiring.required("Camera_pos", Camera_pos);
    wiring.required("health", health);
}
