/*
 * Hides the whole list before it checks the index, so an index outside the list leaves no skin
 * showing and logs a warning.
 */
#include "game/actors/SmartDeadbodySkin.h"

#include <string>

#include "engine/core/log.h"

void SmartDeadbodySkin::TurnThisSkinOn(std::int32_t index) {
    for (const auto& skin : _Skin)
        if (skin) skin->set_active(false);
    if (index < 0 || static_cast<std::size_t>(index) >= _Skin.size()) {
        engine::log::warning("SmartDeadbodySkin on '" + object().name() + "' has no skin " + std::to_string(index));
        return;
    }
    if (const auto& chosen = _Skin[static_cast<std::size_t>(index)]) chosen->set_active(true);
}
