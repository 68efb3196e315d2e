#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/sdk/ads/AdRequest.h"

namespace rs {

class SimulatedAd;

// An AdMob rewarded video: load, IsLoaded, Show. OnUserEarnedReward comes when the video has
// played to its end (or the player's "finish"); a skipped video closes without it. A show that
// cannot happen raises OnAdFailedToShow with the reason. Events come on the main thread in a
// later frame.
class RewardedAd {
public:
    explicit RewardedAd(const std::string& unitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    void Destroy();

    Event<>& OnAdLoaded();
    Event<std::string>& OnAdFailedToLoad();
    Event<>& OnAdOpening();
    Event<std::string>& OnAdFailedToShow();
    Event<>& OnUserEarnedReward();
    Event<bool>& OnAdClosed();

private:
    std::shared_ptr<SimulatedAd> ad_;
};

} // namespace rs
