/*
 * Gives each ad unit a placement that goes from empty to loading on a request and to loaded on a
 * later advance, which copies the creative's name from the settings. Showing a full-screen ad
 * takes a loaded creative at once and requests the next, while one optional holds whichever ad
 * covers the screen. Callbacks are queued and run at the end of advance, not inside the call that
 * caused them. The caller must therefore keep calling advance for loads, countdowns and callbacks
 * to happen.
 */
#include "engine/services/house_ads.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

// The pointer to member lets a constant table name a setting before there is an AdUnits object;
// configured and complete_loads apply it to units_.
struct UnitInfo {
    AdSlot slot;
    AdNetwork network;
    std::string AdUnits::*setting;
    std::string_view label;
};

// Indexed by HouseAds::Unit.
constexpr std::array<UnitInfo, 7> unit_info{{
    {AdSlot::standard_banner, AdNetwork::primary, &AdUnits::standard_banner, "standard banner"},
    {AdSlot::large_banner, AdNetwork::primary, &AdUnits::large_banner, "large banner"},
    {AdSlot::interstitial, AdNetwork::primary, &AdUnits::interstitial, "interstitial"},
    {AdSlot::video, AdNetwork::fallback, &AdUnits::fallback_video, "fallback video"},
    {AdSlot::rewarded, AdNetwork::primary, &AdUnits::primary_rewarded, "primary rewarded video"},
    {AdSlot::rewarded, AdNetwork::fallback, &AdUnits::fallback_rewarded, "fallback rewarded video"},
    {AdSlot::app_open, AdNetwork::primary, &AdUnits::app_open, "app-open ad"},
}};

std::size_t banner_index(BannerSlot slot) { return slot == BannerSlot::standard ? 0 : 1; }

}  // namespace

HouseAds::HouseAds(HouseAdTiming timing) : timing_(timing) {}

// Stores the request and nothing more; the next advance marks the ads initialised and queues
// on_ready.
void HouseAds::initialise(const AdUnits& units, bool, std::function<void()> on_ready) {
    units_ = units;
    initialising_ = true;
    on_ready_ = std::move(on_ready);
}

bool HouseAds::fallback_present() const { return units_.has_fallback_network(); }

// A fallback unit needs the fallback network present as well as its own setting filled in.
bool HouseAds::configured(Unit unit) const {
    const UnitInfo& info = unit_info[unit];
    return !(units_.*info.setting).empty() && (info.network == AdNetwork::primary || fallback_present());
}

void HouseAds::load_banner(BannerSlot slot, AdSize size, AdPosition position) {
    const Unit unit = slot == BannerSlot::standard ? standard_banner_unit : large_banner_unit;
    Banner& banner = banners_[banner_index(slot)];
    banner.position = position;
    // A banner already loaded in this size just moves to the new position, without another load.
    if (loaded(unit) && banner.size == size) return;
    // A creative is fetched for one size; another size needs a fresh one.
    banner.size = size;
    // Hidden until the new size has loaded. Since wanted is left alone, complete_loads brings a
    // banner that was showing back by itself.
    banner.visible = false;
    request(unit);
}

void HouseAds::show_banner(BannerSlot slot, AdSize size, AdPosition position) {
    load_banner(slot, size, position);
    Banner& banner = banners_[banner_index(slot)];
    // Remembers the wish even when nothing is loaded yet, so the banner appears once its load
    // completes.
    banner.wanted = true;
    banner.visible = loaded(slot == BannerSlot::standard ? standard_banner_unit : large_banner_unit);
}

void HouseAds::hide_banner(BannerSlot slot) {
    Banner& banner = banners_[banner_index(slot)];
    banner.wanted = false;
    banner.visible = false;
}

void HouseAds::destroy_banner(BannerSlot slot) {
    // Clearing the placement too forgets a load in progress, so a destroyed banner cannot reappear
    // by itself.
    banners_[banner_index(slot)] = {};
    placements_[slot == BannerSlot::standard ? standard_banner_unit : large_banner_unit] = {};
}

void HouseAds::load_interstitial() { request(interstitial_unit); }

bool HouseAds::is_interstitial_loaded() const { return loaded(interstitial_unit); }

void HouseAds::show_interstitial() {
    if (full_screen_) {
        log::info("house ads: interstitial skipped, another ad covers the screen");
    } else if (loaded(interstitial_unit)) {
        start(interstitial_unit, {});
    } else if (fallback_present() && loaded(video_unit)) {
        start(video_unit, {});
    } else {
        log::info("house ads: no interstitial loaded");
    }
}

void HouseAds::load_rewarded(AdNetwork network) {
    request(network == AdNetwork::primary ? primary_rewarded_unit : fallback_rewarded_unit);
}

bool HouseAds::is_rewarded_ready(AdNetwork network) const {
    return loaded(network == AdNetwork::primary ? primary_rewarded_unit : fallback_rewarded_unit);
}

void HouseAds::show_rewarded(AdNetwork network, RewardCallbacks callbacks) {
    // Copied before the callbacks are moved away below, and kept even if this show fails, so that
    // the request can be repeated.
    last_callbacks_ = callbacks;
    const Unit unit = network == AdNetwork::primary ? primary_rewarded_unit : fallback_rewarded_unit;
    if (full_screen_ || !loaded(unit)) {
        log::info("house ads: no " + std::string(unit_info[unit].label) + " to show");
        // Queued, so the caller hears of the failure during an advance and never from inside this
        // call.
        due_.push_back(std::move(callbacks.on_failed));
        return;
    }
    start(unit, std::move(callbacks));
}

void HouseAds::show_rewarded_with_last_callbacks(AdNetwork network) {
    if (!last_callbacks_.on_rewarded && !last_callbacks_.on_failed) {
        log::info("house ads: no earlier rewarded request to repeat");
        return;
    }
    show_rewarded(network, last_callbacks_);
}

void HouseAds::show_app_open(bool) {
    if (full_screen_) {
        log::info("house ads: app-open ad held back, another ad covers the screen");
    } else if (loaded(app_open_unit)) {
        start(app_open_unit, {});
    } else {
        request(app_open_unit);
    }
}

void HouseAds::start(Unit unit, RewardCallbacks reward) {
    const bool rewarded = unit_info[unit].slot == AdSlot::rewarded;
    // The creative is copied because the request below lets a later advance overwrite the
    // placement while this ad is still on screen.
    full_screen_ = FullScreen{unit, placements_[unit].creative,
                              rewarded ? timing_.rewarded_seconds : timing_.full_screen_seconds, std::move(reward)};
    // Shown once; fetch the next one straight away, as the networks do.
    request(unit);
}

void HouseAds::complete_loads() {
    for (std::size_t i = 0; i < unit_count; ++i) {
        Placement& placement = placements_[i];
        if (placement.fill != Fill::loading) continue;
        const Unit unit = static_cast<Unit>(i);
        if (configured(unit)) {
            placement = {Fill::loaded, units_.*unit_info[unit].setting};
        } else {
            // Back to empty, so a unit without a setting does not stay loading and log again on
            // every advance.
            placement = {};
            log::info("house ads: no " + std::string(unit_info[unit].label) + " configured");
        }
    }
    // Shows banners that were asked for before their creative had loaded.
    for (std::size_t i = 0; i < banners_.size(); ++i)
        if (banners_[i].wanted && loaded(i == 0 ? standard_banner_unit : large_banner_unit)) banners_[i].visible = true;
}

void HouseAds::advance(float real_seconds) {
    // Loads wait for initialisation; a load asked for before it completes on
    // the advance after the one that initialises.
    if (initialised_) complete_loads();
    if (initialising_) {
        initialising_ = false;
        initialised_ = true;
        // Preloads the full-screen units that nobody has requested yet; banners wait until they
        // are asked for. These requests complete on the next advance, as complete_loads has
        // already had its turn in this one.
        for (Unit unit : {interstitial_unit, video_unit, primary_rewarded_unit, fallback_rewarded_unit, app_open_unit})
            if (placements_[unit].fill == Fill::empty && configured(unit)) request(unit);
        // The exchange leaves on_ready_ empty, so one initialise call leads to one notification.
        due_.push_back(std::exchange(on_ready_, {}));
    }
    if (full_screen_) {
        // Negative time counts as zero, so the countdown never rises. With 15 seconds to run,
        // advances of 10 and 5 leave 5 and then 0, and the second one ends the ad.
        full_screen_->seconds_left -= std::max(0.0f, real_seconds);
        if (full_screen_->seconds_left <= 0.0f) {
            if (unit_info[full_screen_->unit].slot == AdSlot::rewarded)
                due_.push_back(std::move(full_screen_->reward.on_rewarded));
            // Cleared after the reward callback has been moved out and before the callbacks run,
            // so a callback can start another ad.
            full_screen_.reset();
        }
    }
    // Callbacks may ask for more ads; what they ask falls due on the next advance.
    for (auto& callback : std::exchange(due_, {}))
        if (callback) callback();
}

void HouseAds::close_full_screen() {
    if (!full_screen_) return;
    // Taken out before the reset destroys it; it runs on the next advance.
    if (unit_info[full_screen_->unit].slot == AdSlot::rewarded)
        due_.push_back(std::move(full_screen_->reward.on_failed));
    full_screen_.reset();
}

std::vector<AdOverlay> HouseAds::visible_overlays() const {
    std::vector<AdOverlay> overlays;
    for (Unit unit : {standard_banner_unit, large_banner_unit}) {
        const Banner& banner = banners_[unit == standard_banner_unit ? 0 : 1];
        if (banner.visible)
            overlays.push_back({unit_info[unit].slot, AdNetwork::primary, placements_[unit].creative, banner.size,
                                banner.position, 0.0f});
    }
    if (full_screen_) {
        const UnitInfo& info = unit_info[full_screen_->unit];
        // The empty size and the centre position are fillers, since a full-screen ad covers the
        // screen.
        overlays.push_back(
            {info.slot, info.network, full_screen_->creative, {}, AdPosition::center, full_screen_->seconds_left});
    }
    return overlays;
}

}  // namespace engine
