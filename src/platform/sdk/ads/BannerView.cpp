/*
 * Wraps one simulated AdMob banner: the constructor creates it, copies size and position into its
 * banner fields and registers it with AdNetworks. Later calls act on that same shared advert.
 */
#include "platform/sdk/ads/BannerView.h"

#include "platform/sdk/ads/AdNetworks.h"
#include "platform/sdk/ads/SimulatedAd.h"

namespace rs {

BannerView::BannerView(const std::string& unitId, const AdSize& size, AdPosition position)
    : ad_(SimulatedAd::Create(AdNetwork::AdMob, AdFormat::Banner, unitId)), size_(size), position_(position) {
    ad_->banner.width = float(size.width);
    ad_->banner.height = float(size.height);
    ad_->banner.fullWidth = size.fullWidth;
    ad_->banner.position = position;
    // The adaptive flag is only recorded here; the banner fields carry fullWidth instead.
    ad_->RecordCall("create", {{"width", size.width}, {"height", size.height}, {"adaptive", size.adaptive}, {"position", int(position)}});
    AdNetworks::Instance().AddBanner(ad_);
}

BannerView::~BannerView() { ad_->Drop(); }

// Only whether there are test devices is passed on, not their ids.
void BannerView::LoadAd(const AdRequest& request) { ad_->Load({{"testDevice", !request.testDevices().empty()}}); }

void BannerView::Show() {
    ad_->RecordCall("show");
    // Changes the hidden flag alone: it starts no load, and a banner can be loaded and hidden at
    // once.
    ad_->banner.hidden = false;
}

void BannerView::Hide() {
    ad_->RecordCall("hide");
    ad_->banner.hidden = true;
}

void BannerView::Destroy() { ad_->Release(); }

bool BannerView::loaded() const { return ad_->isLoaded(); }
bool BannerView::hidden() const { return ad_->banner.hidden; }

// Handlers are added to the advert's own events, so they stay attached across loads.
Event<>& BannerView::OnAdLoaded() { return ad_->loaded; }
Event<std::string>& BannerView::OnAdFailedToLoad() { return ad_->failed; }
Event<>& BannerView::OnAdOpening() { return ad_->opening; }
Event<bool>& BannerView::OnAdClosed() { return ad_->closed; }
Event<>& BannerView::OnAdLeavingApplication() { return ad_->leftApplication; }

} // namespace rs
