#pragma once
// What game code calls to ask for ads by intent: a banner, an interstitial,
// all banners hidden. It forwards to the surviving AdsWrapper and drops the
// call while there is none. The first one created survives scene loads.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class AdsMaster : public engine::Component {
    ENGINE_COMPONENT(AdsMaster)
public:
    // The surviving instance that game code calls through; reads empty once it is destroyed.
    static engine::Handle<AdsMaster> Instance;

    std::string NOAdsString;

    // The standard-size banner, shown in the plug-in's large-banner slot at top-centre.
    void ShowBanner();
    // The medium rectangle at top-left, in the large-banner slot.
    void ShowBigBanner();
    void ShowInterstitia();
    void HideAllBanner();
    void ShowReward();
    void GiveReward();

private:
    void on_create() override;
    void on_destroy() override;
};
