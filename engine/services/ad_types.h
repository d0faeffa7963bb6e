#pragma once
// The small values the ad-mediation plug-in interface speaks in: banner sizes
// and positions, the two banner slots, the two networks and reward callbacks.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// In density-independent pixels, as the ad networks measure them.
struct AdSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

namespace ad_size {
inline constexpr AdSize banner{320, 50};
inline constexpr AdSize medium_rectangle{300, 250};
}  // namespace ad_size

enum class AdPosition { top_left, top_center, top_right, center, bottom_left, bottom_center, bottom_right };

// The plug-in keeps one standard and one large banner, each shown and hidden on its own.
enum class BannerSlot { standard, large };

// Banners and interstitials come from the primary network; the fallback network
// serves videos when the primary one has nothing loaded.
enum class AdNetwork { primary, fallback };

// A rewarded video ends in exactly one of the two.
struct RewardCallbacks {
    std::function<void()> on_rewarded;
    std::function<void()> on_failed;
};

std::string_view to_string(AdPosition position);
std::string_view to_string(BannerSlot slot);
std::string_view to_string(AdNetwork network);
std::string to_string(AdSize size);

}  // namespace engine
