#pragma once
// Which ad unit the mediation plug-in serves for each slot on each network.
// The shipped identifiers live in the game's ad settings file; house-ads and
// test runs pass their own values, so no identifier is ever written in code.
//
// Settings file keys (format in settings_text.h):
//     primary.app_id            primary network's application id
//     primary.standard_banner   standard banner slot
//     primary.large_banner      large banner slot
//     primary.interstitial      interstitial
//     primary.rewarded          rewarded video
//     primary.app_open          app-open ad shown on return to the game
//     fallback.app_id           fallback network's application id; empty = no fallback network
//     fallback.video            non-rewarded video shown when no interstitial is loaded
//     fallback.rewarded         rewarded video
// A key the file leaves out keeps the value of the defaults the caller passes.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/services/settings_text.h"

namespace engine {

struct AdUnits {
    std::string primary_app_id;
    std::string standard_banner;
    std::string large_banner;
    std::string interstitial;
    std::string primary_rewarded;
    std::string app_open;
    std::string fallback_app_id;
    std::string fallback_video;
    std::string fallback_rewarded;

    bool has_fallback_network() const { return !fallback_app_id.empty(); }
    friend bool operator==(const AdUnits&, const AdUnits&) = default;
};

// Unknown keys are logged (with `source`) and ignored, so a misspelt key is seen.
AdUnits ad_units_from(const Settings& settings, AdUnits defaults, std::string_view source);
// A file that cannot be read leaves the defaults, with a logged warning.
AdUnits load_ad_units(const std::filesystem::path& file, AdUnits defaults);

}  // namespace engine
