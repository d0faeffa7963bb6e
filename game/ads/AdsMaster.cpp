/*
 * Maps each kind of ad request to a size, a position and a call on AdsWrapper, looked up afresh
 * every time.
 */
#include "game/ads/AdsMaster.h"

#include "engine/core/world.h"
#include "engine/services/ad_types.h"
#include "game/ads/AdsWrapper.h"

engine::Handle<AdsMaster> AdsMaster::Instance;

void AdsMaster::on_create() {
    if (Instance) return;
    Instance = this;
    world().dont_destroy_on_load(object());
}

void AdsMaster::on_destroy() {
    // A duplicate that goes away with its scene must not clear the handle to the surviving one.
    if (Instance.get() == this) Instance.reset();
}

void AdsMaster::ShowBanner() {
    if (AdsWrapper* ads = AdsWrapper::Instance())
        ads->ShowBigBanner(engine::ad_size::banner, engine::AdPosition::top_center);
}

void AdsMaster::ShowBigBanner() {
    if (AdsWrapper* ads = AdsWrapper::Instance())
        ads->ShowBigBanner(engine::ad_size::medium_rectangle, engine::AdPosition::top_left);
}

void AdsMaster::ShowInterstitia() {
    if (AdsWrapper* ads = AdsWrapper::Instance()) ads->ShowInterstitial();
}

// Two separate hides take both slots down at once, where AdsWrapper::HideAllBanner would delay the
// large one. Either hide also cancels the shows still waiting.
void AdsMaster::HideAllBanner() {
    if (AdsWrapper* ads = AdsWrapper::Instance()) ads->HideBanner();
    if (AdsWrapper* ads = AdsWrapper::Instance()) ads->HideBigBanner();
}

// Rewards are handed out through AdsWrapper::ShowRewardedAd's actions; these two stay for the scene's buttons.
void AdsMaster::ShowReward() {}

void AdsMaster::GiveReward() {}
