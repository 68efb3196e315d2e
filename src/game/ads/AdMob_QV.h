#pragma once

#include <memory>
#include <string>

#include "game/ads/BannerPosition.h"
#include "game/ads/BannerSize.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/sdk/ads/AdRequest.h"
#include "platform/sdk/ads/AdSize.h"
#include "platform/sdk/ads/AdTypes.h"
#include "platform/sdk/ads/BannerView.h"
#include "platform/sdk/ads/InterstitialAd.h"
#include "platform/sdk/ads/RewardedAd.h"

namespace rs {

// The game's only way to AdMob's banners, interstitials and rewarded videos. One banner, one
// interstitial and one rewarded video for the whole run, shared by every instance; an
// interstitial and a rewarded video are kept loading or loaded at all times after start-up, and
// every SDK event writes its log line. The ids come from AdsIds_QV and never reach the log.
//
// Callers: the level's set-up asks for the banner, the main menu destroys it, the interstitial
// callers ask IsInterstitialReady / ShowInterstitial, the rewarded-video front end asks
// IsRewardedAdLoaded / ShowRewardedAdmob (a video watched to its end runs the reward hand-back,
// then the toast "Reward has added").
class AdMob_QV final : public Behaviour {
public:
    static inline Ref<AdMob_QV> instance;

    static inline std::unique_ptr<BannerView> bannerView;
    static inline std::unique_ptr<InterstitialAd> interstitial;
    static inline std::unique_ptr<RewardedAd> rewardedAd;
    static inline std::string bannerID, interstitialID, rewardedAdID, appId;
    static inline BannerSize bannerSize = BannerSize::Banner;
    static inline BannerPosition bannerPosition = BannerPosition::Bottom;
    static inline AdSize adSize = AdSize::Banner;
    static inline AdPosition adPosition = AdPosition::Bottom;

    void Awake() override;
    void Start() override;

    void RequestBanner();
    void HideBanner();
    void DestroyBanner();
    void RequestInterstitial();
    bool IsInterstitialReady();
    void ShowInterstitial();
    void CreateAndLoadRewardedAd();
    void ShowRewardedAdmob();
    static bool IsRewardedAdLoaded();
    static AdRequest CreateAdRequest();

    // The SDK's position and size for the game's choices. Adaptive: the safe area's width (the
    // screen's when the safe area has none) over the pixel scale, truncated.
    static AdPosition SdkPosition(BannerPosition position);
    static AdSize SdkSize(BannerSize size);
    static int AdaptiveWidth(float safeAreaWidth, float screenWidth, float pixelScale);

    // Releases every SDK object and forgets the ids (tests).
    static void Reset();

    void Reflect(FieldVisitor& visitor) override;

private:
    void HandleAdLoaded();
    void HandleAdFailedToLoad(std::string message);
    void HandleAdOpened();
    void HandleAdClosed(bool);
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(std::string message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed(bool);
    void HandleInterstitialLeftApplication();
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed(bool);
};

} // namespace rs
