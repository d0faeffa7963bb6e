#pragma once
// Tracks which of a living body's alternative skins shows: each time its
// object is shown it records the last skin of the list that is active. The
// scene hands that index to the dead body's SmartDeadbodySkin.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"

class SmartEnemySkin : public engine::Component {
    ENGINE_COMPONENT(SmartEnemySkin)
public:
    std::int32_t _i_CurrentSkin = 0;
    std::vector<engine::Handle<engine::Object>> _Skins;

private:
    void on_enable() override;
};
