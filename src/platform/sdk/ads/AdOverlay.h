#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rs {

class Button;
class GameObject;
class Image;
class Text;
class UIRect;

// Draws what the simulated networks put on screen, over every scene and under the toasts: the
// advert showing now (interstitial or video full-screen, with the network's name, a close
// button, and for videos a countdown, a progress bar and a skip button once it may be skipped)
// and the loaded banners in strips of their size and position inside the screen's safe area.
// Built in code on a persistent object the first time a network has something to show, laid
// out on the 1280x720 reference like every screen. While a full-screen advert shows, its
// backdrop takes every touch, so the game's own buttons under it cannot be pressed.
//
// Paths for a player's clicks: "AdOverlay/FullScreen/CloseButton", ".../SkipButton",
// "AdOverlay/Banners/Banner0".
class AdOverlay final : public Behaviour {
public:
    static constexpr int sortingOrder = 32000;
    static constexpr int maxBanners = 4;

    // Builds the overlay when a world exists and it is not there yet.
    static void Ensure();
    static AdOverlay* current() { return current_.get(); }

    void LateUpdate() override;

private:
    struct Strip {
        Ref<GameObject> object;
        Ref<UIRect> rect;
        Ref<Image> picture;
        Ref<Text> headline;
        Ref<Text> network;
        Ref<Button> button;
        const void* bound = nullptr;   // the banner its button reports to
    };

    void Build();
    void SyncFullScreen();
    void SyncBanners();

    static inline Ref<AdOverlay> current_;
    Ref<GameObject> fullScreen_;
    Ref<Image> picture_;
    Ref<Text> headline_;
    Ref<Text> body_;
    Ref<Text> callToAction_;
    Ref<Text> networkLabel_;
    Ref<Text> countdown_;
    Ref<GameObject> progressBar_;
    Ref<Image> progressFill_;
    Ref<GameObject> closeButton_;
    Ref<GameObject> skipButton_;
    Ref<Text> skipLabel_;
    Ref<UIRect> topBar_;
    std::vector<Strip> strips_;
    const void* shownAd_ = nullptr;
    int shownCountdown_ = -1;
    int shownSkip_ = -2;
};

} // namespace rs
