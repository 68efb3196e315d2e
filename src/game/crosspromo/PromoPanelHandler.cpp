/*
 * Shows one randomly picked app of the feed in a panel. Awake hides the panel; updateUI then goes
 * through the icons in turn, picks an entry, shows its icon and adds its click action. When the
 * pick is this game itself, the panel is hidden instead. A pick without a readable icon changes
 * nothing, so the earlier app stays.
 */
#include "game/crosspromo/PromoPanelHandler.h"

#include "platform/core/AppServices.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Random.h"

namespace rs {

void PromoPanelHandler::Awake() {
    if (GameObject* panel = promoPanel.get()) panel->SetActive(false);
}

void PromoPanelHandler::ShowIcon(std::shared_ptr<Sprite> sprite) {
    if (GameObject* close = closeBtn.get()) close->SetActive(true);
    if (Image* image = PromoImage.get()) {
        image->SetEnabled(true);
        image->sprite = std::move(sprite);
        if (togglesImageObject_) image->gameObject()->SetActive(true);
    }
    // Activated last, when the new sprite is already set, so the panel does not appear with the
    // old one.
    if (GameObject* panel = promoPanel.get()) panel->SetActive(true);
}

void PromoPanelHandler::HideIcon() {
    if (GameObject* close = closeBtn.get()) close->SetActive(false);
    if (Image* image = PromoImage.get()) {
        image->SetEnabled(false);
        if (togglesImageObject_) image->gameObject()->SetActive(false);
    }
    // Without an icon or a close button the panel would be an empty frame.
    if (GameObject* panel = promoPanel.get()) panel->SetActive(false);
}

Routine PromoPanelHandler::updateUI(bool forceReplace) {
    const BusyScope busy(*this);
    // 1.
    if (!_currentDesc) {
        Error("desciptor is NULL");
        co_return;
    }
    // 2. One icon after another; the list may be replaced while an icon downloads.
    const CrossPromoDescriptor desc = *_currentDesc;
    // The results are ignored here; an icon that failed matters only if it is the one picked, and
    // then GetSprite returns null below.
    for (int i = 0; i < desc.AppsCount; ++i) co_await EnsureIcon(i, forceReplace);

    if (desc.Items.empty()) {
        Error("the list has no apps; the panel stays as it was");
    } else {
        // 3.
        const int pick = Random::Range(0, int(desc.Items.size()));
        const std::string& pickedId = desc.Items[std::size_t(pick)].Id;
        std::shared_ptr<Sprite> sprite;
        const bool own = pickedId == AppServices::packageId();
        if (!own) sprite = files().GetSprite(pick);
        if (!own && !sprite) {
            // Showing the pick's page under the old icon would be a wrong promise.
            Error("icon ", pick, " is missing or unreadable; the panel stays as it was");
        } else {
            // Set only once the pick is known to be usable, so the number and id match what the
            // panel shows.
            randomNumberofApps = pick;
            id = pickedId;
            // 4.
            if (own) HideIcon();
            else ShowIcon(std::move(sprite));
            // 5. Earlier fills' actions stay: a click runs them all.
            if (Button* play = PlayBtn.get()) play->onClick.AddListener(getBtnAction(id));
        }
    }
    // 6.
    CheckAfterFill(forceReplace);
}

void PromoPanelHandler::Reflect(FieldVisitor& visitor) {
    CrossPromoFeed::Reflect(visitor);
    visitor.Field("PromoImage", PromoImage);
    visitor.Field("PlayBtn", PlayBtn);
    // The name comes from the derived class, so one member appears as "closeButton" or "closeBtn".
    // Only the pointer is kept, so the text must outlive the handler, as a string literal does.
    visitor.Field(closeFieldName_, closeBtn);
    visitor.Field("promoPanel", promoPanel);
    visitor.Field("randomNumberofApps", randomNumberofApps);
    visitor.Field("id", id);
}

} // namespace rs
