#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/sdk/ads/AdRequest.h"

namespace rs {

class SimulatedAd;

// An AdMob interstitial: load, ask IsLoaded, Show once (full-screen until the player closes
// it), Destroy. Destroying it while it is on screen leaves it there; its closed event still
// comes. Events come on the main thread in a later frame.
class InterstitialAd {
public:
    explicit InterstitialAd(const std::string& unitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    void Destroy();

    Event<>& OnAdLoaded();
    Event<std::string>& OnAdFailedToLoad();
    Event<>& OnAdOpening();
    Event<bool>& OnAdClosed();
    Event<>& OnAdLeavingApplication();

private:
    std::shared_ptr<SimulatedAd> ad_;
};

} // namespace rs
