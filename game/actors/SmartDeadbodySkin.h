#pragma once
// Selects the skin a dead body shows among its alternatives, for scene
// events: the living body's SmartEnemySkin index says which.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"

class SmartDeadbodySkin : public engine::Component {
    ENGINE_COMPONENT(SmartDeadbodySkin)
public:
    std::vector<engine::Handle<engine::Object>> _Skin;

    // Every skin off, then the one at `index` on.
    void TurnThisSkinOn(std::int32_t index);
};
