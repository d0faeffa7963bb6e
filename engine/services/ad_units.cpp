/*
 * Turns parsed key/value settings into an AdUnits by looking each key up in a table of member
 * pointers and overwriting that field in the caller's defaults. The file loader reads the
 * settings, then hands them to the same conversion.
 */
#include "engine/services/ad_units.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

struct UnitKey {
    std::string_view key;
    std::string AdUnits::*field;
};

// The count must equal the number of rows: a larger one leaves an entry with an empty key and a
// null member pointer.
constexpr std::array<UnitKey, 9> unit_keys{{
    {"primary.app_id", &AdUnits::primary_app_id},
    {"primary.standard_banner", &AdUnits::standard_banner},
    {"primary.large_banner", &AdUnits::large_banner},
    {"primary.interstitial", &AdUnits::interstitial},
    {"primary.rewarded", &AdUnits::primary_rewarded},
    {"primary.app_open", &AdUnits::app_open},
    {"fallback.app_id", &AdUnits::fallback_app_id},
    {"fallback.video", &AdUnits::fallback_video},
    {"fallback.rewarded", &AdUnits::fallback_rewarded},
}};

}  // namespace

AdUnits ad_units_from(const Settings& settings, AdUnits defaults, std::string_view source) {
    AdUnits units = std::move(defaults);
    for (const auto& [key, value] : settings) {
        // The init-capture gives the lambda an ordinary reference, as not every compiler lets a
        // structured binding be captured directly.
        const auto known =
            std::find_if(unit_keys.begin(), unit_keys.end(), [&key = key](const UnitKey& k) { return k.key == key; });
        if (known == unit_keys.end()) {
            log::warning("ad units: unknown key \"" + log::printable(key) + "\" in " + std::string(source) +
                         "; ignored");
            continue;
        }
        // An empty value is assigned too, so an empty "fallback.app_id" clears the default and
        // has_fallback_network() turns false.
        units.*(known->field) = value;
    }
    return units;
}

AdUnits load_ad_units(const std::filesystem::path& file, AdUnits defaults) {
    const auto settings = read_settings_file(file);
    if (!settings) return defaults;
    // The temporary string outlives the call, so the view of it stays valid throughout.
    return ad_units_from(*settings, std::move(defaults), file.string());
}

}  // namespace engine
