/*
 * Supplies the ad unit identifiers, with the house set serving both as the answer when there is no
 * settings file and as the fallback passed to the loader.
 */
#include "game/scenes/ad_settings.h"

#include "engine/prefs/data_folder.h"

namespace game {

engine::AdUnits house_ad_units() {
    engine::AdUnits units;
    units.primary_app_id = "house";
    units.standard_banner = "house-banner-rifles";
    units.large_banner = "house-banner-hunt";
    units.interstitial = "house-interstitial-valley";
    units.primary_rewarded = "house-rewarded-coins";
    units.app_open = "house-welcome";
    return units;
}

std::filesystem::path ad_settings_file() { return engine::player_data_folder() / "ads.conf"; }

engine::AdUnits ad_units() {
    const std::filesystem::path file = ad_settings_file();
    std::error_code error;
    // The error_code overload does not throw: a path that cannot be checked counts as absent and
    // gives the house units.
    if (!std::filesystem::exists(file, error)) return house_ad_units();
    return engine::load_ad_units(file, house_ad_units());
}

}  // namespace game
