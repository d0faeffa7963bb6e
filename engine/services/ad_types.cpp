/*
 * Gives the ad values short fixed names, which the recorder joins into its call texts.
 */
#include "engine/services/ad_types.h"

namespace engine {

std::string_view to_string(AdPosition position) {
    switch (position) {
    case AdPosition::top_left: return "top_left";
    case AdPosition::top_center: return "top_center";
    case AdPosition::top_right: return "top_right";
    case AdPosition::center: return "center";
    case AdPosition::bottom_left: return "bottom_left";
    case AdPosition::bottom_center: return "bottom_center";
    case AdPosition::bottom_right: return "bottom_right";
    }
    // Only a value cast from outside the enum gets here.
    return "?";
}

std::string_view to_string(BannerSlot slot) { return slot == BannerSlot::standard ? "standard" : "large"; }

std::string_view to_string(AdNetwork network) { return network == AdNetwork::primary ? "primary" : "fallback"; }

// Width comes first: the medium rectangle reads "300x250". It returns an owning string because the
// text is built on each call.
std::string to_string(AdSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

}  // namespace engine
