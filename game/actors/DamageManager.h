#pragma once
// The hit points of a shootable body. The level's floating health bar reads
// them as its full-health reference.

#include "engine/core/component.h"

class DamageManager : public engine::Component {
    ENGINE_COMPONENT(DamageManager)
public:
    // Hit points; the body is dying once they are 0 or less.
    int hp = 100;
};
