#pragma once

#include <string>

#include "game/ads/BannerPosition.h"
#include "game/ads/BannerSize.h"
#include "platform/core/Behaviour.h"

namespace rs {

// The advertising configuration: at its creation it loads the interstitial priority order and
// hands the ids and keys to the network wrappers, then starts the engine ad service. Place it in
// the scene that creates the wrappers, before them. Ids and keys are deployment configuration
// and never reach the log or the inspector.
class AdsIds_QV final : public Behaviour {
public:
    // Process-wide: location requests so far and the four priority slots (network codes).
    static inline int adsCount = 0;
    static inline int AdPriority0 = 0;
    static inline int AdPriority1 = 1;
    static inline int AdPriority2 = 2;
    static inline int AdPriority3 = 3;

    BannerPosition bannerPosition = BannerPosition::Bottom;
    BannerSize bannerSize = BannerSize::Banner;
    std::string adAppId, adMobBanner, adMobInterstitial, adMobRewarded, adMobNative;
    std::string applovinSdkKey;
    std::string engineAdsId;

    void Awake() override;
    // The ids and keys of the deployment configuration.
    void LoadIdsFromConfig();

    // Back to the start of a run (tests).
    static void ResetRun();

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
