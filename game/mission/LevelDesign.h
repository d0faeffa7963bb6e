#pragma once
// One level's numbers, on its level object. When the level object is
// activated it writes them into the level manager, the mission controller and
// the look controller, before any component of the scene starts.

#include "engine/core/component.h"

class LevelManager;
class gunCustom;

class LevelDesign : public engine::Component {
    ENGINE_COMPONENT(LevelDesign)
public:
    int CurrentLevelNo = 0;
    int EnemiesToKillThisLevel = 0;
    int AvailableBullets = 0;
    int WiningAmount = 0;
    int MinimumXAngle = 0;
    int MaximumXAngle = 0;
    engine::Handle<LevelManager> _Levelmanager;
    engine::Handle<gunCustom> _gunCustom;

private:
    void check_wiring(engine::Wiring& wiring) const override;
    void on_enable() override;
};
