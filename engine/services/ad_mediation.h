#pragma once
// The ad-mediation plug-in as the game's ad layer sees it: one primary and one
// fallback network behind banners, interstitials, rewarded videos and the
// app-open ad. No operation reports failure to the game; a request with nothing
// to show ends in nothing shown (a rewarded request in its failure callback).
// Callbacks run later, from the plug-in's own update, never inside the call.

#include <functional>

#include "engine/services/ad_types.h"
#include "engine/services/ad_units.h"

namespace engine {

class AdMediation {
public:
    virtual ~AdMediation() = default;

    // `on_ready` runs once the plug-in can serve; until then requests wait.
    virtual void initialise(const AdUnits& units, bool consent, std::function<void()> on_ready) = 0;
    virtual bool fallback_present() const = 0;

    // A load fetches a banner for the slot and keeps it off screen. A show puts
    // the slot's banner on screen at that size and position, fetching one first
    // if the slot holds none of that size. Hide keeps it for a later show;
    // destroy lets it go.
    virtual void load_banner(BannerSlot slot, AdSize size, AdPosition position) = 0;
    virtual void show_banner(BannerSlot slot, AdSize size, AdPosition position) = 0;
    virtual void hide_banner(BannerSlot slot) = 0;
    virtual void destroy_banner(BannerSlot slot) = 0;

    // Shows the primary network's interstitial if one is loaded, else the
    // fallback network's non-rewarded video if there is a fallback, else nothing.
    virtual void load_interstitial() = 0;
    virtual bool is_interstitial_loaded() const = 0;
    virtual void show_interstitial() = 0;

    // A show calls exactly one of the callbacks: rewarded when the video was
    // watched to its end, failed when there was none or it was cut short.
    // While a rewarded video plays, the app-open ad is held back.
    virtual void load_rewarded(AdNetwork network) = 0;
    virtual bool is_rewarded_ready(AdNetwork network) const = 0;
    virtual void show_rewarded(AdNetwork network, RewardCallbacks callbacks) = 0;
    // Shows a rewarded video with the callbacks of the last rewarded request;
    // nothing if there has been none.
    virtual void show_rewarded_with_last_callbacks(AdNetwork network) = 0;

    // For the return to the game from the background: shows the app-open ad if
    // one is loaded (and no rewarded video plays), else fetches one for next time.
    virtual void show_app_open(bool personalised) = 0;
};

}  // namespace engine
