/*
 * Requests a native advert and fills the panel with it in two stages. The load handler only stores
 * the advert and raises unifiedNativeAdLoaded; the next Update moves it to the widgets and shows
 * the panel. `nativeAd` is the latest one received and `newNativeAd` the one on display, so after
 * Update both point to the same object. That is why each release first asks destroyed().
 */
#include "game/ads/Native_AdsController.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/media/Sprite.h"
#include "platform/sdk/ads/AdLoader.h"
#include "platform/sdk/ads/NativeAd.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rs {

namespace {

// A missing texture gives a null sprite, which clears the image instead of keeping the last
// advert's picture.
std::shared_ptr<Sprite> Picture(const std::shared_ptr<Texture>& texture) {
    return texture ? std::make_shared<Sprite>(texture) : nullptr;
}

} // namespace

void Native_AdsController::OnEnable() {
    if (GameObject* panel = nativePanel.get()) panel->SetActive(false);
    // Loaded and Failed both lead to a new request, so each later enabling asks for a fresh
    // advert. This check is here only; RequestNativeAd itself does not test for a running request.
    if (adStatus == AdStatus::Progress) return;
    RequestNativeAd();
}

void Native_AdsController::RequestNativeAd() {
    // This may be the advert on display. `newNativeAd` still holds it, but will find it destroyed
    // and not release it again.
    if (nativeAd) {
        if (!nativeAd->destroyed()) nativeAd->Destroy();
        nativeAd.reset();
    }
    adStatus = AdStatus::Progress;
    loader_ = std::make_unique<AdLoader>(nativeAdsID);
    loader_->OnUnifiedNativeAdLoaded().Add<&Native_AdsController::HandleUnifiedNativeAdLoaded>(this);
    loader_->OnAdFailedToLoad().Add<&Native_AdsController::HandleNativeAdFailedToLoad>(this);
    // A plain request: native adverts carry no test device.
    loader_->LoadAd(AdRequest());
}

void Native_AdsController::HandleUnifiedNativeAdLoaded(std::shared_ptr<NativeAd> ad) {
    adStatus = AdStatus::Loaded;
    nativeAd = std::move(ad);
    unifiedNativeAdLoaded = true;
}

// Nothing is retried here; the panel stays hidden and the next OnEnable asks again.
void Native_AdsController::HandleNativeAdFailedToLoad(std::string message) {
    adStatus = AdStatus::Failed;
    Log::Info("Native ad failed to load: ", message);
}

void Native_AdsController::Update() {
    if (!unifiedNativeAdLoaded) return;
    unifiedNativeAdLoaded = false;
    if (newNativeAd && !newNativeAd->destroyed()) newNativeAd->Destroy();
    newNativeAd = nativeAd;
    // Null when a new request released the advert after it loaded but before this Update ran; the
    // panel then stays hidden.
    if (!newNativeAd) return;
    const auto textures = newNativeAd->GetImageTextures();
    if (!textures.empty()) {
        if (Image* image = mainImage.get()) image->sprite = Picture(textures.front());
    }
    if (Text* t = headline.get()) t->SetText(newNativeAd->GetHeadlineText());
    if (Text* t = text_btn.get()) t->SetText(newNativeAd->GetCallToActionText());
    if (Image* image = adChoice.get()) image->sprite = Picture(newNativeAd->GetAdChoicesLogoTexture());
    if (Text* t = mainBodyText.get()) t->SetText(newNativeAd->GetBodyText());
    if (Text* t = text_btn.get()) {
        // The object registered for the click is the parent of the label, not the label itself, so
        // the text must sit under its button.
        if (Transform* parent = t->transform()->parent()) newNativeAd->RegisterCallToActionGameObject(parent->gameObject());
    }
    // Comes last so that the panel never appears half filled.
    if (GameObject* panel = nativePanel.get()) panel->SetActive(true);
}

void Native_AdsController::OnDestroy() {
    // Each advert is released exactly once, also when the scene goes with the panel on display.
    if (newNativeAd && !newNativeAd->destroyed()) newNativeAd->Destroy();
    if (nativeAd && !nativeAd->destroyed()) nativeAd->Destroy();
}

void Native_AdsController::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("adStatus", adStatus);
    visitor.Field("unifiedNativeAdLoaded", unifiedNativeAdLoaded);
    visitor.Field("nativePanel", nativePanel);
    visitor.Field("mainImage", mainImage);
    visitor.Field("headline", headline);
    visitor.Field("text_btn", text_btn);
    visitor.Field("adChoice", adChoice);
    visitor.Field("mainBodyText", mainBodyText);
}

} // namespace rs
