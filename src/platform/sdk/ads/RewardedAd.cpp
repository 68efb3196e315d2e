/*
 * Wraps one SimulatedAd, created as an AdMob rewarded video, and forwards calls to it. Its events
 * are returned by reference, so they are raised straight from that object.
 */
#include "platform/sdk/ads/RewardedAd.h"

#include "platform/sdk/ads/SimulatedAd.h"

namespace rs {

RewardedAd::RewardedAd(const std::string& unitId) : ad_(SimulatedAd::Create(AdNetwork::AdMob, AdFormat::Rewarded, unitId)) {}
RewardedAd::~RewardedAd() { ad_->Drop(); }

void RewardedAd::LoadAd(const AdRequest& request) { ad_->Load({{"testDevice", !request.testDevices().empty()}}); }
bool RewardedAd::IsLoaded() const { return ad_->isLoaded(); }
// The returned false is dropped here; a refusal reaches the caller through OnAdFailedToShow in a
// later frame.
void RewardedAd::Show() { ad_->Show(); }
void RewardedAd::Destroy() { ad_->Release(); }

Event<>& RewardedAd::OnAdLoaded() { return ad_->loaded; }
Event<std::string>& RewardedAd::OnAdFailedToLoad() { return ad_->failed; }
Event<>& RewardedAd::OnAdOpening() { return ad_->opening; }
Event<std::string>& RewardedAd::OnAdFailedToShow() { return ad_->failedToShow; }
Event<>& RewardedAd::OnUserEarnedReward() { return ad_->earned; }
Event<bool>& RewardedAd::OnAdClosed() { return ad_->closed; }

} // namespace rs
