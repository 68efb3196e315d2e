#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/sdk/ads/EngineAds.h"

namespace rs {

class Native_AdsController;

// The ad test scene's buttons: one advert of each kind from each network, by hand. It shows
// adverts only and never grants a reward itself.
class Test_AdsCaller final : public Behaviour {
public:
    Ref<Native_AdsController> native_AdsController;

    void NativeAdsCall();
    void BannerRequest();
    void AdmobInterstial();
    void AdmobRewardedVideo();
    void ShowApplovineInterstitail();
    void ShowApplovinRewarded();
    void ShowEngineAd();
    void ShowEngineRewardedAd();
    void HandleShowResult(EngineAds::ShowResult result);

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
