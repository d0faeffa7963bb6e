#pragma once
// The ad units the game asks the mediation plug-in for. Without a settings
// file the game serves its own house creatives; a network's identifiers go in
// "ads.conf" in the player's data folder, never in code.

#include <filesystem>

#include "engine/services/ad_units.h"

namespace game {

engine::AdUnits house_ad_units();
std::filesystem::path ad_settings_file();
// The settings file's values over the house creatives.
engine::AdUnits ad_units();

}  // namespace game
