/*
 * Gathers the ad ids and the interstitial order, then passes them to static fields that the ad
 * wrappers read. LoadIdsFromConfig only fills this object's members; Awake does the copying, so
 * ids loaded after Awake reach no wrapper. The four slots are static and are read by Adscaller_QV
 * at the end of a level.
 */
#include "game/ads/AdsIds_QV.h"

#include "game/ads/AdMob_QV.h"
#include "game/ads/Lovin_QV.h"
#include "game/ads/Native_AdsController.h"
#include "platform/app/AppConfig.h"
#include "platform/core/FieldVisitor.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/RemoteSettings.h"
#include "platform/sdk/ads/EngineAds.h"

namespace rs {

void AdsIds_QV::Awake() {
    // 1. Offline the remote values are not even looked at.
    if (Reachability::reachable()) {
        // The fallbacks equal the offline values below. Adscaller_QV reads 0 and 1 both as AdMob,
        // 2 as the engine ad service and 3 as AppLovin, so the default order tries AdMob twice.
        AdPriority0 = RemoteSettings::GetInt("AdPriority0", 0);
        AdPriority1 = RemoteSettings::GetInt("AdPriority1", 1);
        AdPriority2 = RemoteSettings::GetInt("AdPriority2", 2);
        AdPriority3 = RemoteSettings::GetInt("AdPriority3", 3);
    } else {
        AdPriority0 = 0;
        AdPriority1 = 1;
        AdPriority2 = 2;
        AdPriority3 = 3;
    }
    // 2.
    AdMob_QV::bannerPosition = bannerPosition;
    AdMob_QV::bannerSize = bannerSize;
    AdMob_QV::rewardedAdID = adMobRewarded;
    AdMob_QV::bannerID = adMobBanner;
    AdMob_QV::interstitialID = adMobInterstitial;
    AdMob_QV::appId = adAppId;
    Native_AdsController::nativeAdsID = adMobNative;
    Lovin_QV::sdkKey = applovinSdkKey;
    // 3.
    EngineAds::Initialize(engineAdsId, false);
}

void AdsIds_QV::LoadIdsFromConfig() {
    adAppId = AppConfig::GetString("adAppId");
    adMobBanner = AppConfig::GetString("adMobBanner");
    adMobInterstitial = AppConfig::GetString("adMobInterstitial");
    adMobRewarded = AppConfig::GetString("adMobRewarded");
    adMobNative = AppConfig::GetString("adMobNative");
    applovinSdkKey = AppConfig::GetString("applovinSdkKey");
    engineAdsId = AppConfig::GetString("engineAdsId");
}

// Touches only the statics of this class; ids already copied to the wrappers stay as they are.
void AdsIds_QV::ResetRun() {
    adsCount = 0;
    AdPriority0 = 0;
    AdPriority1 = 1;
    AdPriority2 = 2;
    AdPriority3 = 3;
}

void AdsIds_QV::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("bannerPosition", bannerPosition);
    visitor.Field("bannerSize", bannerSize);
    visitor.Field("adsCount", adsCount);
    visitor.Field("AdPriority0", AdPriority0);
    visitor.Field("AdPriority1", AdPriority1);
    visitor.Field("AdPriority2", AdPriority2);
    visitor.Field("AdPriority3", AdPriority3);
}

} // namespace rs
