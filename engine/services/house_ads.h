#pragma once
// The studio's own ads, served with no network: each ad-unit setting names a
// house creative (a cross-promotion picture of ours) that the renderer draws as
// an overlay. Time is real time that the caller advances, so an ad keeps
// running while the game is paused; a load completes on the next advance.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/ad_mediation.h"

namespace engine {

enum class AdSlot { standard_banner, large_banner, interstitial, video, rewarded, app_open };

// One ad on screen, as the renderer needs it.
struct AdOverlay {
    AdSlot slot;
    AdNetwork network;
    std::string creative;
    AdSize size;          // banners; a full-screen ad covers the screen
    AdPosition position;  // banners; a full-screen ad sits at the centre
    float seconds_left;   // full-screen ads, for their countdown; 0 for banners

    bool full_screen() const { return slot != AdSlot::standard_banner && slot != AdSlot::large_banner; }
    friend bool operator==(const AdOverlay&, const AdOverlay&) = default;
};

struct HouseAdTiming {
    float full_screen_seconds = 5.0f;  // interstitials, videos and the app-open ad, unless closed sooner
    float rewarded_seconds = 15.0f;    // a rewarded video rewards after running this long
};

class HouseAds final : public AdMediation {
public:
    explicit HouseAds(HouseAdTiming timing = {});

    // House creatives are the same for everyone, so consent changes nothing here.
    void initialise(const AdUnits& units, bool consent, std::function<void()> on_ready) override;
    bool fallback_present() const override;
    void load_banner(BannerSlot slot, AdSize size, AdPosition position) override;
    void show_banner(BannerSlot slot, AdSize size, AdPosition position) override;
    void hide_banner(BannerSlot slot) override;
    void destroy_banner(BannerSlot slot) override;
    void load_interstitial() override;
    bool is_interstitial_loaded() const override;
    void show_interstitial() override;
    void load_rewarded(AdNetwork network) override;
    bool is_rewarded_ready(AdNetwork network) const override;
    void show_rewarded(AdNetwork network, RewardCallbacks callbacks) override;
    void show_rewarded_with_last_callbacks(AdNetwork network) override;
    void show_app_open(bool personalised) override;

    // Completes loads and initialisation, runs the full-screen ad's clock and
    // then every callback that fell due.
    void advance(float real_seconds);
    // The player closed the full-screen ad; a rewarded video closed early fails.
    void close_full_screen();
    // Banners first and the full-screen ad last: the order to draw them in.
    std::vector<AdOverlay> visible_overlays() const;
    bool initialised() const { return initialised_; }

private:
    enum Unit : std::size_t {
        standard_banner_unit,
        large_banner_unit,
        interstitial_unit,
        video_unit,
        primary_rewarded_unit,
        fallback_rewarded_unit,
        app_open_unit,
        unit_count
    };
    enum class Fill { empty, loading, loaded };
    struct Placement {
        Fill fill = Fill::empty;
        std::string creative;
    };
    struct Banner {
        AdSize size{};
        AdPosition position = AdPosition::top_center;
        bool wanted = false;
        bool visible = false;
    };
    struct FullScreen {
        Unit unit;
        std::string creative;
        float seconds_left;
        RewardCallbacks reward;
    };

    bool configured(Unit unit) const;
    bool loaded(Unit unit) const { return placements_[unit].fill == Fill::loaded; }
    void request(Unit unit) { placements_[unit].fill = Fill::loading; }
    void complete_loads();
    void start(Unit unit, RewardCallbacks reward);

    HouseAdTiming timing_;
    AdUnits units_;
    bool initialising_ = false;
    bool initialised_ = false;
    std::function<void()> on_ready_;
    std::array<Placement, unit_count> placements_{};
    std::array<Banner, 2> banners_{};  // by banner slot
    std::optional<FullScreen> full_screen_;
    RewardCallbacks last_callbacks_;
    std::vector<std::function<void()>> due_;
};

}  // namespace engine
