/*
 * Holds the texts and textures of a native advert and hands them out until Destroy, after which
 * the getters answer with empty values. Destroy sets a flag and clears the tap target; the texts
 * and texture pointers stay held until the object itself goes.
 */
#include "platform/sdk/ads/NativeAd.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Recorder.h"

namespace rs {

NativeAd::NativeAd(std::string headline, std::string body, std::string callToAction, std::shared_ptr<Texture> picture,
                   std::shared_ptr<Texture> adChoices)
    : headline_(std::move(headline)), body_(std::move(body)), callToAction_(std::move(callToAction)),
      picture_(std::move(picture)), adChoices_(std::move(adChoices)) {}

std::vector<std::shared_ptr<Texture>> NativeAd::GetImageTextures() const {
    // No picture gives an empty list, not a list holding one null, so callers can test its size.
    if (destroyed_ || !picture_) return {};
    return {picture_};
}

std::string NativeAd::GetHeadlineText() const { return destroyed_ ? std::string() : headline_; }
std::string NativeAd::GetBodyText() const { return destroyed_ ? std::string() : body_; }
std::string NativeAd::GetCallToActionText() const { return destroyed_ ? std::string() : callToAction_; }
std::shared_ptr<Texture> NativeAd::GetAdChoicesLogoTexture() const { return destroyed_ ? nullptr : adChoices_; }

bool NativeAd::RegisterCallToActionGameObject(GameObject* target) {
    if (destroyed_ || !target) return false;
    // A later registration replaces the earlier one, as one target is kept.
    target_ = target;
    return true;
}

GameObject* NativeAd::callToActionTarget() const { return target_.get(); }

void NativeAd::Destroy() {
    if (destroyed_) {
        Log::Warning("AdMob: a native advert was released twice");
        return;
    }
    destroyed_ = true;
    // Cleared so that callToActionTarget no longer offers the object once the advert is gone.
    target_ = nullptr;
    Recorder::Record("ads", {{"network", "admob"}, {"format", "native"}, {"call", "destroy"}});
}

} // namespace rs
