/*
 * Finds the active skin's index; with none active, the earlier index stays.
 */
#include "game/actors/SmartEnemySkin.h"

void SmartEnemySkin::on_enable() {
    for (std::size_t i = 0; i < _Skins.size(); ++i)
        if (_Skins[i] && _Skins[i]->active_in_hierarchy()) _i_CurrentSkin = static_cast<std::int32_t>(i);
}
