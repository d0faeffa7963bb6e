#pragma once
// The game's ad state between the game and the ad-mediation plug-in: starts the
// plug-in with the player's consent, shows banners after a short real-time
// delay so the previous banner is gone first, remembers which banner is on
// screen, and picks the network for a rewarded video. One survives scene loads.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/services/ad_types.h"
#include "engine/services/ad_units.h"
#include "engine/time/routine.h"
#include "engine/ui/text.h"

// Which banner the game has on screen.
enum class CurrentBanner {
    Nothing = 0,
    Smart = 1,  // the plug-in's standard-banner slot
    Big = 2,    // the plug-in's large-banner slot
};

class AdsWrapper : public engine::Component {
    ENGINE_COMPONENT(AdsWrapper)
public:
    // The surviving instance; reads empty once it is destroyed.
    static engine::Handle<AdsWrapper> instance;
    static AdsWrapper* Instance() { return instance.get(); }

    // The preference key of the player's consent answer (1 = consent given).
    static inline const std::string ConsentValue = "setConsent";

    // Whether a banner hidden by HideCurrentBanner may be shown again.
    bool RespawnPreviousBanner = false;
    // The ad units the plug-in serves, from the game's ad settings.
    engine::AdUnits units;
    // A status label the scene may place next to the test buttons; the ad layer leaves it as it is.
    engine::Handle<engine::Text> _txtStatus;

    // Both hide every banner first, then show in the standard slot after 0.11 s
    // or in the large slot after 0.2 s of real time (so it works while paused).
    void ShowBanner(engine::AdSize size, engine::AdPosition position);
    void ShowBigBanner(engine::AdSize size, engine::AdPosition position);

    // A hide asked for by the game also cancels every banner show still waiting
    // for its delay, so a hide always wins over an earlier show.
    void HideBanner();
    void HideBigBanner();
    // Standard banner at once, the large one 0.05 s of real time later.
    void HideAllBanner();

    void ShowInterstitial();
    // Primary network's rewarded video if it has one ready, else the fallback network's.
    void ShowRewardedAd(std::function<void()> success, std::function<void()> failure);
    // The fallback network's rewarded video with the actions of the last rewarded request.
    void RewardedAdNotAvailable();

    // Hides whatever is on screen and remembers it for ShowPreviousCurrentBanner.
    void HideCurrentBanner();
    void ShowPreviousCurrentBanner();

    // Waits `seconds` of real (unscaled) time, then runs `action` once.
    engine::Routine WaitForSecondsAndExecuteRealTime(float seconds, std::function<void()> action);

    // For buttons placed in a scene to try the banners out.
    void TestingBannerButton();
    void TestingBigBannerButton();
    // Puts a large banner up directly, leaving the banner state as it is.
    void ThoraAlagSeCallKAro();

    CurrentBanner currentBanner() const { return _currentBanner; }
    CurrentBanner previousBanner() const { return _previousBanner; }
    engine::AdSize prevoisAdSize() const { return _prevoisAdSize; }
    engine::AdPosition prevoisAdPos() const { return _prevoisAdPos; }

private:
    void on_start() override;
    void on_destroy() override;

    void cancel_pending_shows();
    void hide_banner_now();
    void hide_big_banner_now();
    // The hide that a show starts with: it must not cancel shows requested before it.
    void hide_all_banner_now();
    void show_after_delay(float seconds, engine::BannerSlot slot, engine::AdSize size, engine::AdPosition position);

    CurrentBanner _currentBanner = CurrentBanner::Nothing;
    CurrentBanner _previousBanner = CurrentBanner::Nothing;
    engine::AdSize _prevoisAdSize{};
    engine::AdPosition _prevoisAdPos = engine::AdPosition::top_center;
};
