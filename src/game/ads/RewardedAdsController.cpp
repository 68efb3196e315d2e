/*
 * Offers one rewarded video from three networks, tried in the order AdMob, engine ad service,
 * AppLovin. Screens use the static IsAvailable and Watch, which forward to the registered Instance
 * and cope with its absence. An engine video reports back to HandleShowResult, which pays through
 * Data_QV; an AppLovin reward arrives separately, through Lovin_QV.
 */
#include "game/ads/RewardedAdsController.h"

#include "game/ads/AdMob_QV.h"
#include "game/ads/Data_QV.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/ads/AppLovin.h"
#include "platform/ui/Toast.h"

namespace rs {

namespace {

constexpr const char* kNoVideo = "Video ad not available at this time";

bool AdmobLoaded() { return AdMob_QV::IsRewardedAdLoaded(); }

void AdmobShow() {
    if (AdMob_QV* admob = AdMob_QV::instance.get()) admob->ShowRewardedAdmob();
    else Log::Error("RewardedAdsController: no AdMob_QV to show its rewarded video");
}

bool EngineReady() { return EngineAds::IsReady(EngineAds::rewardedPlacement); }

void EngineShow(RewardedAdsController& controller) {
    // The video can outlast this controller, so the callback goes through a Ref and drops the
    // result if the controller is gone.
    Ref<RewardedAdsController> self(&controller);
    EngineAds::Show(EngineAds::rewardedPlacement, [self](EngineAds::ShowResult result) {
        if (RewardedAdsController* c = self.get()) c->HandleShowResult(result);
    });
}

} // namespace

void RewardedAdsController::Awake() {
    DontDestroyOnLoad(gameObject());
    // The first controller stays registered; a later one does not replace it while it exists.
    if (!Instance) Instance = this;
}

// Asks the same three networks as ShowRewardedAd, so a network added to one must be added to the
// other.
bool RewardedAdsController::IsRewardedAdAvailable() {
    return AdmobLoaded() || EngineReady() || AppLovin::IsIncentInterstitialReady();
}

// Checks readiness again instead of relying on an earlier IsRewardedAdAvailable, since that answer
// may be out of date; if nothing is ready, the player gets a message.
void RewardedAdsController::ShowRewardedAd() {
    if (AdmobLoaded()) return AdmobShow();
    if (EngineReady()) return EngineShow(*this);
    if (AppLovin::IsIncentInterstitialReady()) return AppLovin::ShowRewardedInterstitial();
    Toast::Show(kNoVideo);
}

// Goes straight to AdMob, with no readiness check here and no other network to fall back on.
void RewardedAdsController::ShowRewarded() {
    AdmobShow();
}

// Finished is the only result that pays; a skipped or failed video, or an unknown value, grants
// nothing.
void RewardedAdsController::HandleShowResult(ShowResult result) {
    switch (result) {
    case ShowResult::Failed:
        Log::Error("The ad failed to be shown.");
        Toast::Show("The ad failed to load");
        break;
    case ShowResult::Skipped:
        Log::Info("The ad was skipped before reaching the end.");
        Toast::Show("try again to get reward");
        break;
    case ShowResult::Finished:
        Log::Info("The ad was successfully shown.");
        Data_QV::RewardedAdWatched();
        Toast::Show("Reward has added");
        break;
    default: Log::Error("RewardedAdsController: unknown show result ", int(result), "; no reward");
    }
}

bool RewardedAdsController::IsAvailable() {
    if (RewardedAdsController* controller = Instance.get()) return controller->IsRewardedAdAvailable();
    Log::Error("RewardedAdsController: none registered; no rewarded video here");
    return false;
}

// Unlike IsAvailable, this also shows a message when no controller exists, because the player has
// pressed a button and expects an answer.
void RewardedAdsController::Watch() {
    if (RewardedAdsController* controller = Instance.get()) return controller->ShowRewardedAd();
    Log::Error("RewardedAdsController: none registered; no rewarded video here");
    Toast::Show(kNoVideo);
}

} // namespace rs
