/*
 * Each button handler makes one direct call into an ad service, with no fallback to another
 * service when it has nothing to show. AdMob is reached through a registered object that may be
 * absent, while AppLovin and the engine service are called through static functions. Of these
 * calls, the engine's rewarded video is the one that hands a result back, and that result ends in
 * the log.
 */
#include "game/ads/Test_AdsCaller.h"

#include "game/ads/AdMob_QV.h"
#include "game/ads/Native_AdsController.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/sdk/ads/AppLovin.h"

namespace rs {

namespace {

AdMob_QV* AdMob() {
    AdMob_QV* admob = AdMob_QV::instance.get();
    if (!admob) Log::Error("Test_AdsCaller: no AdMob_QV in this run");
    return admob;
}

} // namespace

void Test_AdsCaller::NativeAdsCall() {
    if (Native_AdsController* native = native_AdsController.get()) native->RequestNativeAd();
    else Log::Warning("Test_AdsCaller: native_AdsController is not set");
}

void Test_AdsCaller::BannerRequest() {
    if (AdMob_QV* admob = AdMob()) admob->RequestBanner();
}

void Test_AdsCaller::AdmobInterstial() {
    // With AdMob present but no interstitial ready, a press does nothing and logs nothing.
    if (AdMob_QV* admob = AdMob(); admob && admob->IsInterstitialReady()) admob->ShowInterstitial();
}

void Test_AdsCaller::AdmobRewardedVideo() {
    if (AdMob_QV* admob = AdMob()) admob->ShowRewardedAdmob();
}

void Test_AdsCaller::ShowApplovineInterstitail() {
    // With nothing preloaded this press asks for a preload instead, so showing the advert takes
    // another press.
    if (AppLovin::HasPreloadedInterstitial()) AppLovin::ShowInterstitial();
    else AppLovin::PreloadInterstitial();
}

void Test_AdsCaller::ShowApplovinRewarded() {
    if (AppLovin::IsIncentInterstitialReady()) AppLovin::ShowRewardedInterstitial();
    else AppLovin::LoadRewardedInterstitial();
}

void Test_AdsCaller::ShowEngineAd() {
    if (EngineAds::IsReady()) EngineAds::Show();
}

void Test_AdsCaller::ShowEngineRewardedAd() {
    if (!EngineAds::IsReady(EngineAds::rewardedPlacement)) return;
    // The result arrives through a callback, so it holds a Ref instead of a bare this and drops
    // the result when get() gives null.
    Ref<Test_AdsCaller> self(this);
    EngineAds::Show(EngineAds::rewardedPlacement, [self](EngineAds::ShowResult result) {
        if (Test_AdsCaller* caller = self.get()) caller->HandleShowResult(result);
    });
}

void Test_AdsCaller::HandleShowResult(EngineAds::ShowResult result) {
    switch (result) {
    case EngineAds::ShowResult::Failed: Log::Error("The ad failed to be shown."); break;
    case EngineAds::ShowResult::Skipped: Log::Info("The ad was skipped before reaching the end."); break;
    case EngineAds::ShowResult::Finished: Log::Info("The ad was successfully shown."); break;
    }
}

void Test_AdsCaller::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("native_AdsController", native_AdsController);
}

} // namespace rs
