#pragma once
// The special behaviours of levels 11 to 15, called from the level scene's
// events: the helicopter and the jeep stop, level 12's and 13's enemies are
// alerted once, level 14's figures freeze.

#include <vector>

#include "engine/core/component.h"

namespace engine {
class PositionTween;
}
class gunCustom;
class Enemy;

class LevelWiseCustomization : public engine::Component {
    ENGINE_COMPONENT(LevelWiseCustomization)
public:
    engine::Handle<engine::Object> _go_Helicopter;
    engine::Handle<gunCustom> _gunCustom;
    std::vector<engine::Handle<Enemy>> _Enemies;
    bool level12EnemiesAlertd = false;
    std::vector<engine::Handle<Enemy>> _Enemies13;
    bool level13EnemiesAlerted = false;
    std::vector<engine::Handle<Enemy>> _Enemies14;
    engine::Handle<engine::PositionTween> _Jeep;

    void Level_11_StopHelicopterMotion();
    void Level_12_AlertEnemies();
    void Level_13_AlertEnemies();
    void Level_14_StopTheirMotion();
    void Level_15_StopJeep();
private:
    void check_wiring(engine::Wiring& wiring) const override;
};
