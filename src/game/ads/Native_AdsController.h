#pragma once

#include <memory>
#include <string>

#include "game/ads/AdStatus.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/sdk/ads/AdLoader.h"
#include "platform/sdk/ads/NativeAd.h"

namespace rs {

class GameObject;
class Image;
class Text;

// Fills a native-ad panel from one AdMob native advert: hidden from the moment it is enabled
// until the next advert is in place, and never asked for twice while a request runs.
class Native_AdsController final : public Behaviour {
public:
    static inline std::string nativeAdsID;   // written by AdsIds_QV, never logged

    AdStatus adStatus = AdStatus::FirstCall;
    bool unifiedNativeAdLoaded = false;
    std::shared_ptr<NativeAd> nativeAd;
    std::shared_ptr<NativeAd> newNativeAd;

    Ref<GameObject> nativePanel;
    Ref<Image> mainImage;
    Ref<Text> headline;
    Ref<Text> text_btn;
    Ref<Image> adChoice;
    Ref<Text> mainBodyText;

    void RequestNativeAd();
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void Reflect(FieldVisitor& visitor) override;

private:
    void HandleUnifiedNativeAdLoaded(std::shared_ptr<NativeAd> ad);
    void HandleNativeAdFailedToLoad(std::string message);

    std::unique_ptr<AdLoader> loader_;
};

} // namespace rs
