/*
 * Keeps one banner, one interstitial and one rewarded ad in static storage and routes their SDK
 * events to the surviving instance's handlers. Awake settles which instance survives; Start then
 * initialises the SDK, converts the banner choices and requests the two full-screen ads, so the
 * ids must be filled in before Start. The banner waits until RequestBanner is called, while
 * closing a full-screen ad requests its successor.
 */
#include "game/ads/AdMob_QV.h"

#include <cmath>
#include <exception>

#include "game/ads/Data_QV.h"
#include "platform/app/AppConfig.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/InterstitialAd.h"
#include "platform/sdk/ads/MobileAds.h"
#include "platform/sdk/ads/RewardedAd.h"
#include "platform/ui/Toast.h"

namespace rs {

void AdMob_QV::Awake() {
    // The first instance wins: a later one destroys its own object and leaves the shared state
    // alone.
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    // The ads' handlers are bound to an instance, so it has to survive scene changes along with
    // the static ads.
    DontDestroyOnLoad(gameObject());
}

void AdMob_QV::Start() {
    // Keeps a duplicate from initialising the SDK again and replacing the shared ads.
    if (instance.get() != this) return;
    // 1.
    MobileAds::SetiOSAppPauseOnBackground(true);
    // Has to come before the ad requests at the end of this method.
    MobileAds::Initialize(appId);
    DontDestroyOnLoad(gameObject());
    // 2., 3.
    adPosition = SdkPosition(bannerPosition);
    // An adaptive width is measured here once, and each later RequestBanner reuses the result.
    adSize = SdkSize(bannerSize);
    // 4.
    RequestInterstitial();
    CreateAndLoadRewardedAd();
}

AdPosition AdMob_QV::SdkPosition(BannerPosition position) {
    switch (position) {
    case BannerPosition::Bottom: return AdPosition::Bottom;
    case BannerPosition::Top: return AdPosition::Top;
    case BannerPosition::TopLeft: return AdPosition::TopLeft;
    case BannerPosition::TopRight: return AdPosition::TopRight;
    case BannerPosition::BottomLeft: return AdPosition::BottomLeft;
    case BannerPosition::BottomRight: return AdPosition::BottomRight;
    case BannerPosition::Center: return AdPosition::Center;
    }
    // Reached only by a number cast to the enum, since each named position returns above.
    Log::Warning("AdMob_QV: banner position ", int(position), " is not one of the seven; the banner goes to the bottom");
    return AdPosition::Bottom;
}

// A safe area 1080 wide at scale 3 gives 360. With no safe area, a screen 1000 wide at scale 3
// gives 333, the fraction being dropped.
int AdMob_QV::AdaptiveWidth(float safeAreaWidth, float screenWidth, float pixelScale) {
    const float width = safeAreaWidth > 0 ? safeAreaWidth : screenWidth;
    // Written as !(pixelScale > 0) so that NaN is caught along with zero and negatives. The width
    // then stays undivided: 1080 at scale 0 gives 1080.
    if (!(pixelScale > 0) || !std::isfinite(pixelScale) || !std::isfinite(width)) return int(width > 0 ? width : 0);
    return int(width / pixelScale);
}

AdSize AdMob_QV::SdkSize(BannerSize size) {
    switch (size) {
    case BannerSize::Banner: return AdSize::Banner;
    case BannerSize::SmartBanner: return AdSize::SmartBanner;
    case BannerSize::MediumRectangle: return AdSize::MediumRectangle;
    case BannerSize::IABBanner: return AdSize::IABBanner;
    case BannerSize::Leaderboard: return AdSize::Leaderboard;
    case BannerSize::Adaptive: {
        const int width = AdaptiveWidth(Screen::safeArea().width, float(Screen::width()), MobileAds::GetDeviceScale());
        Log::Info("requesting width: ", width);
        return AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(width);
    }
    }
    Log::Warning("AdMob_QV: banner size ", int(size), " is not one of the six; a standard banner is used");
    return AdSize::Banner;
}

// All three ad formats load with a request from here, so a setting added here reaches each of
// them.
AdRequest AdMob_QV::CreateAdRequest() {
    AdRequest request;
    request.AddTestDevice(AppConfig::GetString("adMobTestDevice"));
    return request;
}

void AdMob_QV::RequestBanner() {
    // The old banner is destroyed before its replacement is made, so the two never coexist.
    if (bannerView) bannerView->Destroy();
    bannerView = std::make_unique<BannerView>(bannerID, adSize, adPosition);
    // The handlers are attached before LoadAd so that no event of the load can be missed.
    bannerView->OnAdLoaded().Add<&AdMob_QV::HandleAdLoaded>(this);
    bannerView->OnAdFailedToLoad().Add<&AdMob_QV::HandleAdFailedToLoad>(this);
    bannerView->OnAdOpening().Add<&AdMob_QV::HandleAdOpened>(this);
    bannerView->OnAdClosed().Add<&AdMob_QV::HandleAdClosed>(this);
    bannerView->OnAdLeavingApplication().Add<&AdMob_QV::HandleAdLeftApplication>(this);
    bannerView->LoadAd(CreateAdRequest());
}

// Unlike DestroyBanner, this keeps the banner object, and Reflect then reports it as not shown.
void AdMob_QV::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdMob_QV::DestroyBanner() {
    if (!bannerView) return;
    bannerView->Destroy();
    // With the pointer null, HideBanner and a second DestroyBanner do nothing, and RequestBanner
    // starts from scratch.
    bannerView.reset();
}

void AdMob_QV::RequestInterstitial() {
    if (interstitial) interstitial->Destroy();
    interstitial = std::make_unique<InterstitialAd>(interstitialID);
    interstitial->OnAdLoaded().Add<&AdMob_QV::HandleInterstitialLoaded>(this);
    interstitial->OnAdFailedToLoad().Add<&AdMob_QV::HandleInterstitialFailedToLoad>(this);
    interstitial->OnAdOpening().Add<&AdMob_QV::HandleInterstitialOpened>(this);
    interstitial->OnAdClosed().Add<&AdMob_QV::HandleInterstitialClosed>(this);
    interstitial->OnAdLeavingApplication().Add<&AdMob_QV::HandleInterstitialLeftApplication>(this);
    interstitial->LoadAd(CreateAdRequest());
}

// Asking has a side effect: a false answer also starts a fresh request, so a later call may find
// an ad loaded.
bool AdMob_QV::IsInterstitialReady() {
    if (interstitial && interstitial->IsLoaded()) return true;
    RequestInterstitial();
    return false;
}

void AdMob_QV::ShowInterstitial() {
    if (interstitial) interstitial->Show();
    RequestInterstitial();
}

void AdMob_QV::CreateAndLoadRewardedAd() {
    // Assigning the new ad releases the previous one, so no separate clean-up step comes first.
    rewardedAd = std::make_unique<RewardedAd>(rewardedAdID);
    rewardedAd->OnUserEarnedReward().Add<&AdMob_QV::HandleUserEarnedReward>(this);
    rewardedAd->OnAdClosed().Add<&AdMob_QV::HandleRewardedAdClosed>(this);
    rewardedAd->LoadAd(CreateAdRequest());
}

bool AdMob_QV::IsRewardedAdLoaded() { return rewardedAd && rewardedAd->IsLoaded(); }

// Without a loaded video nothing is shown this time; the call starts a load instead, and the
// caller has to ask again later.
void AdMob_QV::ShowRewardedAdmob() {
    if (IsRewardedAdLoaded()) {
        rewardedAd->Show();
        return;
    }
    CreateAndLoadRewardedAd();
    Log::Info("Rewarded ad is not ready yet");
}

void AdMob_QV::HandleAdLoaded() { Log::Info("HandleAdLoaded event received."); }
void AdMob_QV::HandleAdFailedToLoad(std::string message) {
    Log::Info("HandleFailedToReceiveAd event received with message: ", message);
}
void AdMob_QV::HandleAdOpened() { Log::Info("HandleAdOpened event received"); }
void AdMob_QV::HandleAdClosed(bool) { Log::Info("HandleAdClosed event received"); }
void AdMob_QV::HandleAdLeftApplication() { Log::Info("HandleAdLeftApplication event received"); }

void AdMob_QV::HandleInterstitialLoaded() { Log::Info("HandleInterstitialLoaded event received."); }
void AdMob_QV::HandleInterstitialFailedToLoad(std::string message) {
    Log::Info("HandleInterstitialFailedToLoad event received with message: ", message);
}
void AdMob_QV::HandleInterstitialOpened() { Log::Info("HandleInterstitialOpened event received"); }
// A closed interstitial is spent, so the next is requested at once rather than when a caller next
// asks.
void AdMob_QV::HandleInterstitialClosed(bool) {
    RequestInterstitial();
    Log::Info("HandleInterstitialClosed event received");
}
void AdMob_QV::HandleInterstitialLeftApplication() { Log::Info("HandleInterstitialLeftApplication event received"); }

// The reward hangs on the earned event, not on closing, so a video closed without that event gives
// nothing.
void AdMob_QV::HandleUserEarnedReward() {
    Data_QV::RewardedAdWatched();
    Toast::Show("Reward has added");
}

// Runs whether or not a reward was earned, so a new video starts loading either way.
void AdMob_QV::HandleRewardedAdClosed(bool) { CreateAndLoadRewardedAd(); }

// Static state outlives every instance, so without this one test's ads, ids and banner choices
// would carry over into the next. `instance` is not touched.
void AdMob_QV::Reset() {
    bannerView.reset();
    interstitial.reset();
    rewardedAd.reset();
    bannerID.clear();
    interstitialID.clear();
    rewardedAdID.clear();
    appId.clear();
    bannerSize = BannerSize::Banner;
    bannerPosition = BannerPosition::Bottom;
    adSize = AdSize::Banner;
    adPosition = AdPosition::Bottom;
}

void AdMob_QV::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    // The ids stay out: nothing outside the wrapper may read them.
    visitor.Field("bannerSize", bannerSize);
    // RequestBanner works from adSize and adPosition, which Start derives from these two choices;
    // a change made here doesn't reach them by itself.
    visitor.Field("bannerPosition", bannerPosition);
    // A banner still loading, or loaded but hidden, reads as false. The null test comes first
    // because there is no banner before RequestBanner or after DestroyBanner.
    visitor.ReadOnly("bannerShown", bannerView != nullptr && bannerView->loaded() && !bannerView->hidden());
    visitor.ReadOnly("interstitialLoaded", interstitial != nullptr && interstitial->IsLoaded());
    visitor.ReadOnly("rewardedLoaded", IsRewardedAdLoaded());
}

} // namespace rs
