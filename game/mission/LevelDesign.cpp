/*
 * Copies one level's settings into the components that act on them. Both handles are followed
 * untested, so check_wiring requires both.
 */
#include "game/mission/LevelDesign.h"

#include "engine/core/wiring.h"
#include "game/mission/LevelManager.h"
#include "game/mission/gunCustom.h"
#include "game/rifle/FPSController.h"

void LevelDesign::on_enable() {
    _Levelmanager->_i_CurrentLevelNo = CurrentLevelNo;
    _gunCustom->_f_NoOfEnimiesToKillThisLevel = static_cast<float>(EnemiesToKillThisLevel);
    _gunCustom->_i_availableBullets = AvailableBullets;
    _gunCustom->_i_WinAmount = WiningAmount;
    // Goes through the mission controller's own handle, which must be set too.
    _gunCustom->_fpsController->CustomXmaxCameraAngle(MinimumXAngle, MaximumXAngle);
}

void LevelDesign::check_wiring(engine::Wiring& wiring) const {
    wiring.required("_Levelmanager", _Levelmanager);
    wiring.required("_gunCustom", _gunCustom);
}
