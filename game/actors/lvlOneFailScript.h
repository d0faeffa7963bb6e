#pragma once
// The criminals' escape: a volume where a criminal that gets away ends the
// mission: on level 1 the first one, on level 3 the second (each one that
// reaches it there is gone from the street).

#include <cstdint>

#include "engine/core/component.h"

class gunCustom;
class LevelManager;

class lvlOneFailScript : public engine::Component {
    ENGINE_COMPONENT(lvlOneFailScript)
public:
    engine::Handle<gunCustom> _gunCustom;
    engine::Handle<LevelManager> _levelManager;
    // Criminals that reached the volume.
    std::int32_t _i_enimiesKilledThisLevel = 0;

private:
    void on_start() override;
    void on_trigger_enter(engine::Collider& other) override;
    void check_wiring(engine::Wiring& wiring) const override;
};
