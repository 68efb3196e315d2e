#include "platform/sdk/ads/AdLoader.h"

#include "platform/sdk/ads/NativeAd.h"
#include "platform/sdk/ads/SimulatedAd.h"

namespace rs {

AdLoader::AdLoader(const std::string& unitId) : ad_(SimulatedAd::Create(AdNetwork::AdMob, AdFormat::Native, unitId)) {
    // The simulated advert lives no longer than this loader, so `this` is safe here.
    ad_->loaded.Add([this] {
        const AdCreative& c = ad_->creative();
        loaded_.Invoke(std::make_shared<NativeAd>(c.headline, c.body, c.callToAction, c.Picture(), AdCreative::AdChoicesLogo()));
    });
}

AdLoader::~AdLoader() { ad_->Drop(); }

void AdLoader::LoadAd(const AdRequest& request) { ad_->Load({{"testDevice", !request.testDevices().empty()}}); }

Event<std::string>& AdLoader::OnAdFailedToLoad() { return ad_->failed; }

} // namespace rs
