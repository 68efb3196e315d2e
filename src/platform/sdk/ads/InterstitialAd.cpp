/*
 * Wraps one SimulatedAd, created as an AdMob interstitial, and passes loading, showing and release
 * on to it. The event accessors return references to that object's own events, so handlers added
 * through them belong to it and not to the wrapper.
 */
#include "platform/sdk/ads/InterstitialAd.h"

#include "platform/sdk/ads/SimulatedAd.h"

namespace rs {

InterstitialAd::InterstitialAd(const std::string& unitId) : ad_(SimulatedAd::Create(AdNetwork::AdMob, AdFormat::Interstitial, unitId)) {}
InterstitialAd::~InterstitialAd() { ad_->Drop(); }

void InterstitialAd::LoadAd(const AdRequest& request) { ad_->Load({{"testDevice", !request.testDevices().empty()}}); }
bool InterstitialAd::IsLoaded() const { return ad_->isLoaded(); }
// The result is dropped, and a refused show raises none of the events below.
void InterstitialAd::Show() { ad_->Show(); }
void InterstitialAd::Destroy() { ad_->Release(); }

Event<>& InterstitialAd::OnAdLoaded() { return ad_->loaded; }
Event<std::string>& InterstitialAd::OnAdFailedToLoad() { return ad_->failed; }
Event<>& InterstitialAd::OnAdOpening() { return ad_->opening; }
Event<bool>& InterstitialAd::OnAdClosed() { return ad_->closed; }
Event<>& InterstitialAd::OnAdLeavingApplication() { return ad_->leftApplication; }

} // namespace rs
