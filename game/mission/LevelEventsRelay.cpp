#include "game/mission/LevelEventsRelay.h"

#include "game/mission/LevelManager.h"
#include "game/mission/LevelWiseCustomization.h"
#include "game/mission/gunCustom.h"

void LevelEventsRelay::update() {
    // The bullet counter runs one ahead of the bullets fired.
    if (!firstShotHeard && _gunCustom->_i_ShootedBullets > 1) FirstShotFired();
}

void LevelEventsRelay::FirstShotFired() {
    firstShotHeard = true;
    switch (_levelManager->_i_CurrentLevelNo) {
    case 11: _levelWiseCustomization->Level_11_StopHelicopterMotion(); break;
    case 12: _levelWiseCustomization->Level_12_AlertEnemies(); break;
    case 13: _levelWiseCustomization->Level_13_AlertEnemies(); break;
    case 14: _levelWiseCustomization->Level_14_StopTheirMotion(); break;
    case 15: _levelWiseCustomization->Level_15_StopJeep(); break;
    default: break;
    }
}
