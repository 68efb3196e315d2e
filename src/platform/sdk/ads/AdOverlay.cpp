/*
 * Shows the state of AdNetworks on screen: one full-screen advert and a fixed set of banner
 * strips, all built once and then reused. Ensure creates the single overlay, which outlives scene
 * changes, and every LateUpdate reads the hub and copies what it finds into the objects. Player
 * input goes the other way, from the buttons to the hub or to the banner's own events, and its
 * effect on the display comes back through a later sync. The shown and bound members remember what
 * was last written, so texts, pictures and listeners are not renewed each frame.
 */
#include "platform/sdk/ads/AdOverlay.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/GameObjectImpl.h"
#include "platform/core/Transform.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/media/Sprite.h"
#include "platform/sdk/ads/AdNetworks.h"
#include "platform/sdk/ads/SimulatedAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace rs {

namespace {

// SafeUnits divides by this, so it has to agree with the height the canvas scales from.
constexpr float referenceHeight = 720.0f;

// Adds the UIRect itself, so it is meant for a fresh object. The rectangle hangs from a single
// anchor point, which makes sizeDelta its full size; with anchor and pivot both at the top, a y of
// -20 leaves a gap of 20 units below the top edge.
UIRect* Place(GameObject* object, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    auto* rect = object->AddComponent<UIRect>();
    rect->SetAnchor(anchor);
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

// Only the strips, the full-screen backdrop and the two corner buttons pass true for takesTouches;
// the rest is decoration that lets a press through to what lies under it.
Image* Box(GameObject* object, Color color, bool takesTouches, float corner = 0.0f) {
    auto* image = object->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = takesTouches;
    image->cornerRadius = corner;
    return image;
}

// The text never takes touches, so a press on a button's caption reaches the button.
Text* Label(Transform* parent, const char* name, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size,
            int fontSize, TextAlignment alignment, Color color = Color::white()) {
    GameObject* object = GameObject::Create(name, parent);
    Place(object, anchor, pivot, position, size);
    auto* text = object->AddComponent<Text>();
    text->raycastTarget = false;
    text->SetFontSize(fontSize);
    text->alignment = alignment;
    text->color = color;
    return text;
}

// The screen's safe area in units of the overlay's canvas, which follows the screen's height.
Screen::Rect SafeUnits() {
    // On a screen 1440 pixels high the scale is 2, so a safe area 2560 pixels wide becomes 1280
    // units.
    const float scale = float(Screen::height()) / referenceHeight;
    Screen::Rect safe = Screen::safeArea();
    return {safe.x / scale, safe.y / scale, safe.width / scale, safe.height / scale};
}

} // namespace

// Does nothing while an overlay lives or before there is a world to put it in, so it may be called
// again at any time.
void AdOverlay::Ensure() {
    if (current_ || !World::Current()) return;
    GameObject* root = GameObject::Create("AdOverlay");
    DontDestroyOnLoad(root);
    // Set before the first LateUpdate, which returns at once for an overlay that is not the
    // current one.
    current_ = root->AddComponent<AdOverlay>();
    current_->Build();
    // Syncs right away, so an advert already showing appears without waiting for the next update.
    current_->LateUpdate();
}

void AdOverlay::Build() {
    GameObject* root = gameObject();
    root->AddComponent<UIRect>()->Stretch();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    // Scales by height alone, which is what SafeUnits assumes; a wider screen gets more units
    // across, not larger ones.
    canvas->matchWidthOrHeight = 1.0f;

    // Banners sit inside the safe area; their parent is kept the size of it.
    GameObject* banners = GameObject::Create("Banners", root->transform());
    // The size is only a start value; SyncBanners sets the safe area's position and size on each
    // update.
    Place(banners, {0, 0}, {0, 0}, {0, 0}, {1280, 720});
    // The number of strips is fixed here, so visible banners beyond maxBanners are not drawn.
    for (int i = 0; i < maxBanners; ++i) {
        Strip s;
        GameObject* strip = GameObject::Create("Banner" + std::to_string(i), banners->transform());
        s.object = strip;
        s.rect = Place(strip, {0.5f, 0}, {0.5f, 0}, {0, 0}, {320, 50});
        Box(strip, Color(0.97f, 0.97f, 0.97f), true);
        auto* button = strip->AddComponent<Button>();
        s.button = button;
        GameObject* picture = GameObject::Create("Picture", strip->transform());
        auto* pictureRect = picture->AddComponent<UIRect>();
        // Anchored along the whole left edge: the height follows the strip less 6 units, while the
        // width stays 0 until SyncBanners works it out from the strip's height.
        pictureRect->anchorMin = {0, 0};
        pictureRect->anchorMax = {0, 1};
        pictureRect->pivot = {0, 0.5f};
        pictureRect->sizeDelta = {0, -6};
        pictureRect->anchoredPosition = {3, 0};
        s.picture = Box(picture, Color::white(), false);
        s.headline = Label(strip->transform(), "Headline", {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 6}, {200, 24}, 18,
                           TextAlignment::MiddleLeft, Color(0.1f, 0.1f, 0.12f));
        s.network = Label(strip->transform(), "Network", {0.5f, 0.5f}, {0.5f, 0.5f}, {20, -12}, {200, 16}, 12,
                          TextAlignment::MiddleLeft, Color(0.35f, 0.35f, 0.4f));
        GameObject* badge = GameObject::Create("AdBadge", strip->transform());
        Place(badge, {0, 1}, {0, 1}, {0, 0}, {26, 16});
        Box(badge, Color(0.98f, 0.75f, 0.1f), false);
        Label(badge->transform(), "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {26, 16}, 12, TextAlignment::MiddleCenter,
              Color(0.1f, 0.1f, 0.1f))
            ->SetText("Ad");
        strip->SetActive(false);
        // A strip's place in this list is the place of the banner it shows in visibleBanners().
        strips_.push_back(s);
    }

    // The full-screen advert. Its backdrop takes every touch meant for the game under it.
    GameObject* full = GameObject::Create("FullScreen", root->transform());
    full->AddComponent<UIRect>()->Stretch();
    Box(full, Color(0.06f, 0.06f, 0.09f, 1.0f), true);
    fullScreen_ = full;
    GameObject* card = GameObject::Create("Card", full->transform());
    // On a canvas 720 units high the card spans 50 to 650 from the bottom. That leaves room above
    // it for the network tag and countdown, which take 656 to 700 when the safe area is the whole
    // screen.
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {760, 600});
    Box(card, Color(0.14f, 0.14f, 0.18f), false, 18);
    GameObject* picture = GameObject::Create("Picture", card->transform());
    // Twice the size of a creative's 320 by 180 picture, so the shape is kept. It ends 216 units
    // above the card's bottom, clear of the headline, which reaches up to 200.
    Place(picture, {0.5f, 1}, {0.5f, 1}, {0, -24}, {640, 360});
    picture_ = Box(picture, Color::white(), false);
    GameObject* bar = GameObject::Create("ProgressBar", picture->transform());
    Place(bar, {0.5f, 0}, {0.5f, 0}, {0, 0}, {640, 8});
    Box(bar, Color(0, 0, 0, 0.5f), false);
    progressBar_ = bar;
    GameObject* fill = GameObject::Create("Fill", bar->transform());
    fill->AddComponent<UIRect>()->Stretch();
    progressFill_ = Box(fill, Color(1.0f, 0.8f, 0.15f), false);
    // A filled image shows only part of itself, so progress is one number and the rectangle never
    // has to be resized.
    progressFill_->type = ImageType::Filled;
    progressFill_->fillMethod = FillMethod::Horizontal;
    headline_ = Label(card->transform(), "Headline", {0.5f, 0}, {0.5f, 0}, {0, 150}, {700, 50}, 38, TextAlignment::MiddleCenter);
    body_ = Label(card->transform(), "Body", {0.5f, 0}, {0.5f, 0}, {0, 96}, {700, 50}, 22, TextAlignment::MiddleCenter,
                  Color(0.8f, 0.8f, 0.85f));
    body_->wrap = true;
    GameObject* cta = GameObject::Create("CallToAction", card->transform());
    Place(cta, {0.5f, 0}, {0.5f, 0}, {0, 24}, {260, 56});
    // Looks like a button but has none and takes no touches: a press here lands on the backdrop.
    Box(cta, Color(0.2f, 0.7f, 0.35f), false, 28);
    callToAction_ = Label(cta->transform(), "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {260, 56}, 26, TextAlignment::MiddleCenter);

    // Corner controls follow the safe area.
    GameObject* top = GameObject::Create("TopBar", full->transform());
    topBar_ = Place(top, {0, 0}, {0, 0}, {0, 0}, {1280, 720});
    GameObject* tag = GameObject::Create("NetworkTag", top->transform());
    Place(tag, {0, 1}, {0, 1}, {20, -20}, {300, 44});
    Box(tag, Color(0, 0, 0, 0.55f), false, 10);
    networkLabel_ = Label(tag->transform(), "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {280, 44}, 22, TextAlignment::MiddleLeft);
    countdown_ = Label(top->transform(), "Countdown", {0.5f, 1}, {0.5f, 1}, {0, -20}, {400, 44}, 24, TextAlignment::MiddleCenter,
                       Color(1.0f, 0.85f, 0.3f));

    GameObject* close = GameObject::Create("CloseButton", top->transform());
    Place(close, {1, 1}, {1, 1}, {-20, -20}, {64, 64});
    Box(close, Color(0.95f, 0.95f, 0.95f), true, 32);
    // The hub decides whether closing is allowed. The overlay changes nothing itself and hides the
    // advert once showing() is null.
    close->AddComponent<Button>()->onClick.AddListener([] { AdNetworks::Instance().Close(); });
    close->AddComponent<KeyShortcut>()->role = KeyRole::Cancel;
    close->GetComponent<KeyShortcut>()->priority = 1000;
    Label(close->transform(), "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64}, 34, TextAlignment::MiddleCenter,
          Color(0.1f, 0.1f, 0.1f))
        ->SetText("X");
    closeButton_ = close;

    GameObject* skip = GameObject::Create("SkipButton", top->transform());
    // Sits in the same corner as the close button. SyncFullScreen never has both active: closing
    // needs no video or an ended one, skipping needs a video that has not ended. The Cancel role
    // on both follows the same split.
    Place(skip, {1, 1}, {1, 1}, {-20, -20}, {190, 56});
    Box(skip, Color(0, 0, 0, 0.6f), true, 12);
    skip->AddComponent<Button>()->onClick.AddListener([] { AdNetworks::Instance().Skip(); });
    skip->AddComponent<KeyShortcut>()->role = KeyRole::Cancel;
    skip->GetComponent<KeyShortcut>()->priority = 999;
    skipLabel_ = Label(skip->transform(), "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {190, 56}, 24, TextAlignment::MiddleCenter);
    skipButton_ = skip;
    full->SetActive(false);
}

void AdOverlay::LateUpdate() {
    // An overlay that has been replaced must not keep drawing the hub's state beside the current
    // one.
    if (current_.get() != this) return;
    SyncFullScreen();
    SyncBanners();
}

void AdOverlay::SyncFullScreen() {
    AdNetworks& hub = AdNetworks::Instance();
    SimulatedAd* ad = hub.showing();
    GameObject* full = fullScreen_.get();
    if (!full) return;
    if (!ad) {
        if (full->activeSelf()) full->SetActive(false);
        // Forgetting the advert makes the next show fill in everything again, even when the same
        // advert returns.
        shownAd_ = nullptr;
        return;
    }
    if (!full->activeSelf()) full->SetActive(true);
    const Screen::Rect safe = SafeUnits();
    if (UIRect* top = topBar_.get()) {
        // Done on every update while an advert shows, so the corner controls follow a change of
        // window size or safe area.
        top->anchoredPosition = {safe.x, safe.y};
        top->sizeDelta = {safe.width, safe.height};
    }
    if (shownAd_ != ad) {
        shownAd_ = ad;
        // Start values that no video can produce: the countdown is 0 or more and the skip number
        // -1 or more, so both labels are written on the first pass. The countdown's -2 is kept for
        // an advert without video whose label has been cleared.
        shownCountdown_ = -1;
        shownSkip_ = -2;
        const AdCreative& creative = ad->creative();
        if (Image* p = picture_.get()) {
            const auto picture = creative.Picture();
            // The sprite holds the shared picture, so it stays alive while it is on screen.
            p->sprite = picture ? std::make_shared<Sprite>(picture) : nullptr;
        }
        if (Text* t = headline_.get()) t->SetText(creative.headline);
        if (Text* t = body_.get()) t->SetText(creative.body);
        if (Text* t = callToAction_.get()) t->SetText(creative.callToAction);
        if (Text* t = networkLabel_.get()) t->SetText(std::string(AdNetworkTitle(ad->network())) + (ad->video() ? "  Video ad" : "  Ad"));
    }
    const bool video = ad->video();
    const bool ended = hub.videoEnded();
    if (GameObject* b = progressBar_.get(); b && b->activeSelf() != video) b->SetActive(video);
    // An interstitial can be closed at once, a video only after it has ended.
    if (GameObject* c = closeButton_.get(); c && c->activeSelf() != (!video || ended)) c->SetActive(!video || ended);
    const float skipIn = hub.skipIn();
    // A negative skipIn means this video can never be skipped, so the button stays hidden instead
    // of counting down.
    const bool skippable = video && !ended && skipIn >= 0;
    if (GameObject* s = skipButton_.get(); s && s->activeSelf() != skippable) s->SetActive(skippable);
    if (!video) {
        // Clears a countdown left by an earlier video, once per advert.
        if (Text* t = countdown_.get(); t && shownCountdown_ != -2) {
            t->SetText("");
            shownCountdown_ = -2;
        }
        return;
    }
    // Read from the settings on each update and not stored with the advert, so a changed length
    // shows at once in the bar and the countdown.
    const float length = hub.settings(ad->network(), ad->format()).videoSeconds;
    // A length of zero shows a full bar and avoids the division.
    if (Image* f = progressFill_.get()) f->SetFillAmount(length > 0 ? hub.showSeconds() / length : 1.0f);
    // Rounded up so the last second still reads 1: a video of 15 s at 14.2 s has 0.8 left and
    // shows 1. An ended video counts as 0 whatever the clock says.
    const int left = ended ? 0 : int(std::ceil(std::max(0.0f, length - hub.showSeconds())));
    if (left != shownCountdown_) {
        shownCountdown_ = left;
        if (Text* t = countdown_.get()) t->SetText(ended ? "Reward earned" : "Reward in " + std::to_string(left) + " s");
    }
    // 2.3 seconds left shows as 3, and 0 is reached only when skipping is allowed. -1 stands for a
    // button that is hidden.
    const int skipShown = skippable ? int(std::ceil(skipIn)) : -1;
    if (skipShown != shownSkip_) {
        shownSkip_ = skipShown;
        if (Text* t = skipLabel_.get()) t->SetText(skipShown > 0 ? "Skip in " + std::to_string(skipShown) : "Skip >>");
        if (GameObject* s = skipButton_.get()) {
            // While it counts down the button is visible but cannot be pressed.
            if (auto* button = s->GetComponent<Button>()) button->SetInteractable(skipShown == 0);
        }
    }
}

void AdOverlay::SyncBanners() {
    // The list holds shared pointers, so each banner stays alive until this pass is over.
    const auto banners = AdNetworks::Instance().visibleBanners();
    const Screen::Rect safe = SafeUnits();
    if (!strips_.empty()) {
        // The area that holds all strips is reached through the first strip, as no member keeps
        // it.
        if (GameObject* strip = strips_[0].object.get(); strip && strip->transform()->parent()) {
            if (auto* parent = strip->transform()->parent()->gameObject()->GetComponent<UIRect>()) {
                parent->anchoredPosition = {safe.x, safe.y};
                parent->sizeDelta = {safe.width, safe.height};
            }
        }
    }
    for (std::size_t i = 0; i < strips_.size(); ++i) {
        Strip& s = strips_[i];
        GameObject* object = s.object.get();
        if (!object) continue;
        // Strips are handed out from the front, so when a banner goes the ones after it move down
        // a strip and the last strip in use is hidden.
        if (i >= banners.size()) {
            if (object->activeSelf()) object->SetActive(false);
            continue;
        }
        const SimulatedAd& banner = *banners[i];
        const auto& layout = banner.banner;
        // A banner is never wider or taller than the safe area: 728 units asked for on a safe
        // width of 600 gives 600.
        const float width = layout.fullWidth ? safe.width : std::min(layout.width, safe.width);
        const float height = std::min(layout.height, safe.height);
        Vector2 anchor{0.5f, 0.0f};
        switch (layout.position) {
        case AdPosition::Top: anchor = {0.5f, 1}; break;
        case AdPosition::Bottom: anchor = {0.5f, 0}; break;
        case AdPosition::TopLeft: anchor = {0, 1}; break;
        case AdPosition::TopRight: anchor = {1, 1}; break;
        case AdPosition::BottomLeft: anchor = {0, 0}; break;
        case AdPosition::BottomRight: anchor = {1, 0}; break;
        case AdPosition::Center: anchor = {0.5f, 0.5f}; break;
        }
        if (UIRect* r = s.rect.get()) {
            r->SetAnchor(anchor);
            // With pivot equal to anchor and the position left at zero from Build, the strip lies
            // flush with its edge or corner at any size.
            r->pivot = anchor;
            r->sizeDelta = {width, height};
        }
        const AdCreative& creative = banner.creative();
        if (Image* p = s.picture.get()) {
            // While the sprite holds the picture, asking again finds it rather than drawing it.
            const auto picture = creative.Picture();
            // Compared by texture, so a new sprite is made only when the strip's banner brings
            // another picture.
            if (!p->sprite || p->sprite->texture() != picture) {
                p->sprite = picture ? std::make_shared<Sprite>(picture) : nullptr;
            }
            // 16:9 from the height left after the margins: a strip 50 high gives 44 * 16 / 9,
            // about 78 wide.
            if (auto* pr = p->gameObject()->GetComponent<UIRect>()) pr->sizeDelta = {(height - 6) * 16.0f / 9.0f, -6};
        }
        // The offset is from the strip's centre, where both texts are anchored. For a strip of 320
        // by 50 it is about 45 and the text width about 226, so the text runs from about 92 to
        // 318, just right of the picture, which ends near 81.
        const float textX = (height - 6) * 16.0f / 9.0f * 0.5f + 6;
        const float textWidth = std::max(10.0f, width - (height - 6) * 16.0f / 9.0f - 16);
        if (Text* t = s.headline.get()) {
            if (t->text() != creative.headline) t->SetText(creative.headline);
            if (auto* tr = t->gameObject()->GetComponent<UIRect>()) {
                tr->sizeDelta = {textWidth, height * 0.5f};
                tr->anchoredPosition = {textX, height * 0.14f};
            }
            // Both font sizes follow the strip's height with a floor for low strips: 50 units give
            // 17 here and 11 for the network line.
            t->SetFontSize(std::max(10, int(height * 0.34f)));
        }
        if (Text* t = s.network.get()) {
            const std::string title(AdNetworkTitle(banner.network()));
            if (t->text() != title) t->SetText(title);
            if (auto* tr = t->gameObject()->GetComponent<UIRect>()) {
                tr->sizeDelta = {textWidth, height * 0.35f};
                tr->anchoredPosition = {textX, -height * 0.25f};
            }
            t->SetFontSize(std::max(8, int(height * 0.22f)));
        }
        // Listeners are changed only when the strip's banner pointer changes. The old one has to
        // go first, or a click would also report for the banner that was here before.
        if (Button* b = s.button.get(); b && s.bound != &banner) {
            s.bound = &banner;
            b->onClick.RemoveAllListeners();
            // The listener lives as long as the button, so it holds the banner weakly and does not
            // keep a dropped one alive.
            std::weak_ptr<SimulatedAd> weak = banners[i];
            b->onClick.AddListener([weak] {
                auto ad = weak.lock();
                if (!ad || ad->released()) return;
                ad->RecordCall("click");
                // The answers run in a later frame, not inside the click. They hold the banner
                // strongly, so it still exists when they arrive, and the half second on the second
                // one puts closed after opening and leftApplication.
                AdNetworks::Instance().Post(0, [ad] {
                    ad->RecordEvent("opening");
                    ad->opening.Invoke();
                    ad->RecordEvent("leftApplication");
                    ad->leftApplication.Invoke();
                });
                AdNetworks::Instance().Post(0.5f, [ad] {
                    ad->RecordEvent("closed");
                    ad->closed.Invoke(true);
                });
            });
        }
        // Activated last, when layout, picture and texts are set, so the strip never appears with
        // the previous banner's content.
        if (!object->activeSelf()) object->SetActive(true);
    }
}

} // namespace rs
