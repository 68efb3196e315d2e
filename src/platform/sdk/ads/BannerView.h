#pragma once

#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/sdk/ads/AdRequest.h"
#include "platform/sdk/ads/AdSize.h"
#include "platform/sdk/ads/AdTypes.h"

namespace rs {

class SimulatedAd;

// An AdMob banner: drawn in its size and position once loaded, until hidden or destroyed.
// Events come on the main thread in a later frame. Clicking it raises opening and leaving the
// application, then closed.
class BannerView {
public:
    BannerView(const std::string& unitId, const AdSize& size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    bool loaded() const;
    bool hidden() const;
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    Event<>& OnAdLoaded();
    Event<std::string>& OnAdFailedToLoad();
    Event<>& OnAdOpening();
    Event<bool>& OnAdClosed();
    Event<>& OnAdLeavingApplication();

private:
    std::shared_ptr<SimulatedAd> ad_;
    AdSize size_;
    AdPosition position_;
};

} // namespace rs
