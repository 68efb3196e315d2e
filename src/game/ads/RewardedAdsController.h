#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/sdk/ads/EngineAds.h"

namespace rs {

// The one front end of rewarded videos: whether any network has one ready, and showing it from
// the first that does — AdMob, then the engine ad service, then AppLovin. The reward comes back
// later through Data_QV, and only for a video watched to the end.
class RewardedAdsController final : public Behaviour {
public:
    using ShowResult = EngineAds::ShowResult;

    static inline Ref<RewardedAdsController> Instance;

    bool IsRewardedAdAvailable();
    void ShowRewardedAd();
    // AdMob only.
    void ShowRewarded();
    void HandleShowResult(ShowResult result);

    // For the screens that offer a reward: the registered controller's answer, and its show. A
    // scene started without the controller offers nothing, says so in the log, and tells the
    // player no video is available.
    static bool IsAvailable();
    static void Watch();

    void Awake() override;
};

} // namespace rs
