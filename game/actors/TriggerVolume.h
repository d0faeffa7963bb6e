#pragma once
// The scripted volumes of the city missions (the meeting point, the
// bombers' goal, the bomb, the escape zone) act on trigger contacts: one
// without a trigger collider on its object never hears of anyone.

#include "engine/core/object.h"
#include "engine/core/wiring.h"
#include "engine/physics/collider.h"

inline void CheckTriggerVolume(const engine::Object& volume, engine::Wiring& wiring) {
    for (const engine::Collider* collider : volume.get_components<engine::Collider>())
        if (collider->is_trigger) return;
    wiring.gap("", "has no trigger collider on its object");
}
