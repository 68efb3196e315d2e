#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/sdk/ads/AdRequest.h"

namespace rs {

class NativeAd;
class SimulatedAd;

// Loads AdMob native adverts for one unit id. Each good load hands a new NativeAd to
// OnUnifiedNativeAdLoaded (on the main thread, in a later frame); the receiver owns it.
class AdLoader {
public:
    explicit AdLoader(const std::string& unitId);
    ~AdLoader();
    AdLoader(const AdLoader&) = delete;
    AdLoader& operator=(const AdLoader&) = delete;

    void LoadAd(const AdRequest& request);

    Event<std::shared_ptr<NativeAd>>& OnUnifiedNativeAdLoaded() { return loaded_; }
    Event<std::string>& OnAdFailedToLoad();

private:
    std::shared_ptr<SimulatedAd> ad_;
    Event<std::shared_ptr<NativeAd>> loaded_;
};

} // namespace rs
