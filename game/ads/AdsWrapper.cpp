/*
 * Puts the game's banner requests in order before they reach the ad plug-in. A show first hides
 * both slots, then starts a routine that waits, shows the banner and records its slot, size and
 * position. The hides reset _currentBanner, so it names a banner only from the moment a delayed
 * show has run. HideCurrentBanner and ShowPreviousCurrentBanner use that record to take a banner
 * down and bring it back. Interstitials and rewarded videos go to the plug-in without touching
 * this state.
 */
#include "game/ads/AdsWrapper.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/services/services.h"

engine::Handle<AdsWrapper> AdsWrapper::instance;

namespace {

// Routine names: pending shows are stopped by name when the game hides a banner.
constexpr const char* pending_show = "PendingBannerShow";
// A name of its own keeps the large slot's delayed hide running when the pending shows are
// cancelled.
constexpr const char* pending_hide = "PendingBannerHide";

// Both show delays must stay longer than large_hide_delay. The hide that a show starts falls due
// at 0.05 s and the show itself at 0.11 or 0.2 s; the other way round, the hide would take down
// the new banner and reset _currentBanner.
constexpr float standard_show_delay = 0.11f;
constexpr float large_show_delay = 0.2f;
constexpr float large_hide_delay = 0.05f;

}  // namespace

void AdsWrapper::on_start() {
    // A second wrapper removes its own object and returns here, before it could initialise the
    // plug-in again.
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    world().dont_destroy_on_load(object());

    // With no answer stored the value is 0, which starts the plug-in without consent.
    const int consent = engine::prefs::store().get_int(ConsentValue, 0);
    // The wrapper may be gone by the time the plug-in is ready, so the callback keeps only the value.
    engine::ad_mediation().initialise(units, consent == 1, [consent] {
        engine::log::chatter(engine::LogLevel::info, "Initialized with consent : " + std::to_string(consent));
    });
}

void AdsWrapper::on_destroy() {
    // The destroyed duplicate from on_start also comes through here and must leave the survivor's
    // handle alone.
    if (instance.get() == this) instance.reset();
}

void AdsWrapper::ShowBanner(engine::AdSize size, engine::AdPosition position) {
    hide_all_banner_now();
    show_after_delay(standard_show_delay, engine::BannerSlot::standard, size, position);
}

void AdsWrapper::ShowBigBanner(engine::AdSize size, engine::AdPosition position) {
    hide_all_banner_now();
    show_after_delay(large_show_delay, engine::BannerSlot::large, size, position);
}

void AdsWrapper::HideBanner() {
    cancel_pending_shows();
    hide_banner_now();
}

void AdsWrapper::HideBigBanner() {
    cancel_pending_shows();
    hide_big_banner_now();
}

void AdsWrapper::HideAllBanner() {
    cancel_pending_shows();
    hide_all_banner_now();
}

void AdsWrapper::ShowInterstitial() { engine::ad_mediation().show_interstitial(); }

void AdsWrapper::ShowRewardedAd(std::function<void()> success, std::function<void()> failure) {
    auto& plugin = engine::ad_mediation();
    // Only the primary network is asked whether it is ready; the answer decides which network gets
    // the request and both actions.
    const bool available = plugin.is_rewarded_ready(engine::AdNetwork::primary);
    engine::log::chatter(engine::LogLevel::info, std::string("manhoos : isRewardedAdAvailable : ") + (available ? "True" : "False"));
    engine::RewardCallbacks callbacks{std::move(success), std::move(failure)};
    plugin.show_rewarded(available ? engine::AdNetwork::primary : engine::AdNetwork::fallback, std::move(callbacks));
}

void AdsWrapper::RewardedAdNotAvailable() {
    auto& plugin = engine::ad_mediation();
    const bool fallback = plugin.fallback_present();
    engine::log::chatter(engine::LogLevel::info, "Rewarded ad not available on the primary network");
    engine::log::chatter(engine::LogLevel::info, std::string("Fallback network present : ") + (fallback ? "True" : "False"));
    if (fallback) plugin.show_rewarded_with_last_callbacks(engine::AdNetwork::fallback);
}

void AdsWrapper::HideCurrentBanner() {
    // The state has to be read before a hide runs, because every hide sets _currentBanner to
    // Nothing. For the same reason a second call in a row finds Nothing and forgets the remembered
    // banner. A show still waiting for its delay is not on record yet, so it is cancelled and not
    // remembered.
    switch (_currentBanner) {
    case CurrentBanner::Nothing:
        _previousBanner = CurrentBanner::Nothing;
        HideAllBanner();
        break;
    case CurrentBanner::Smart:
        _previousBanner = CurrentBanner::Smart;
        HideBanner();
        break;
    case CurrentBanner::Big:
        _previousBanner = CurrentBanner::Big;
        HideBigBanner();
        break;
    }
    _currentBanner = CurrentBanner::Nothing;
}

void AdsWrapper::ShowPreviousCurrentBanner() {
    // Size and position come from the last banner a delayed show put up, and the repeat goes
    // through the usual hide and delay.
    if (!RespawnPreviousBanner) return;
    switch (_previousBanner) {
    case CurrentBanner::Nothing: engine::log::chatter(engine::LogLevel::info, "No Ad to show"); break;
    case CurrentBanner::Smart: ShowBanner(_prevoisAdSize, _prevoisAdPos); break;
    case CurrentBanner::Big: ShowBigBanner(_prevoisAdSize, _prevoisAdPos); break;
    }
    engine::log::chatter(engine::LogLevel::info, "we will show their ads again");
}

// The action is taken by value so that the coroutine keeps its own copy across the wait, after the
// caller's lambda is gone.
engine::Routine AdsWrapper::WaitForSecondsAndExecuteRealTime(float seconds, std::function<void()> action) {
    co_await engine::wait_real_seconds(seconds);
    action();
}

void AdsWrapper::TestingBannerButton() { ShowBanner(engine::ad_size::banner, engine::AdPosition::top_center); }

void AdsWrapper::TestingBigBannerButton() {
    ShowBigBanner(engine::ad_size::medium_rectangle, engine::AdPosition::top_center);
}

// With no other banner on record, HideCurrentBanner still takes this one down through
// HideAllBanner, but remembers Nothing, so it is not brought back.
void AdsWrapper::ThoraAlagSeCallKAro() {
    engine::ad_mediation().show_banner(engine::BannerSlot::large, engine::ad_size::medium_rectangle,
                                       engine::AdPosition::top_center);
}

void AdsWrapper::cancel_pending_shows() { stop_routines(pending_show); }

void AdsWrapper::hide_banner_now() {
    engine::ad_mediation().hide_banner(engine::BannerSlot::standard);
    _currentBanner = CurrentBanner::Nothing;
}

void AdsWrapper::hide_big_banner_now() {
    engine::ad_mediation().hide_banner(engine::BannerSlot::large);
    _currentBanner = CurrentBanner::Nothing;
}

void AdsWrapper::hide_all_banner_now() {
    hide_banner_now();
    start_routine(pending_hide, WaitForSecondsAndExecuteRealTime(large_hide_delay, [this] { hide_big_banner_now(); }));
    _currentBanner = CurrentBanner::Nothing;
}

void AdsWrapper::show_after_delay(float seconds, engine::BannerSlot slot, engine::AdSize size,
                                  engine::AdPosition position) {
    start_routine(pending_show, WaitForSecondsAndExecuteRealTime(seconds, [this, slot, size, position] {
                      engine::ad_mediation().show_banner(slot, size, position);
                      // Recorded here and not at the request, so a cancelled show leaves no trace
                      // in the state.
                      _currentBanner = slot == engine::BannerSlot::standard ? CurrentBanner::Smart : CurrentBanner::Big;
                      _prevoisAdSize = size;
                      _prevoisAdPos = position;
                  }));
}
