/*
 * Attaches the advertising components to scene objects: the run's ids and banner settings, a
 * single connectivity probe, and an interstitial caller on a given panel.
 */
#include "content/ads/AdsSetup.h"

#include "game/ads/AdsIds_QV.h"
#include "game/ads/Adscaller_QV.h"
#include "game/ads/CheckInternetPing_QV.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace rs {

void MakeAdsConfiguration() {
    auto* ids = GameObject::Create("AdsIds_QV")->AddComponent<AdsIds_QV>();
    ids->LoadIdsFromConfig();
    // Set after the load, so these two values win over anything it put there.
    ids->bannerPosition = BannerPosition::Bottom;
    ids->bannerSize = BannerSize::Banner;
}

void EnsureConnectivityProbe() {
    if (!CheckInternetPing_QV::_instance) GameObject::Create("CheckInternetPing_QV")->AddComponent<CheckInternetPing_QV>();
}

Adscaller_QV* PlaceAdCaller(GameObject* panel, AdLocation location) {
    // A null panel is logged and answered with null, so code using the result must test it.
    if (!panel) {
        Log::Warning("Ads: no panel for an interstitial caller of place ", int(location));
        return nullptr;
    }
    auto* caller = panel->AddComponent<Adscaller_QV>();
    caller->adLocation = location;
    return caller;
}

} // namespace rs
