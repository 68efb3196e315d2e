#pragma once

#include <string>

#include "game/crosspromo/CrossPromoFeed.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace rs {

// A promo panel showing one app of the feed, picked at random on every fill: its icon, a close
// button, and a click area that opens the app's store page.
class PromoPanelHandler : public CrossPromoFeed {
public:
    Ref<Image> PromoImage;
    Ref<Button> PlayBtn;
    Ref<GameObject> closeBtn;
    // The panel itself: hidden until a fill has an icon to show, so a player never sees an empty
    // frame (offline on the first run, a list of no apps, an icon that never arrived).
    Ref<GameObject> promoPanel;

    int randomNumberofApps = 0;
    std::string id;

    void Awake() override;
    Routine updateUI(bool forceReplace) override;

    void Reflect(FieldVisitor& visitor) override;

protected:
    // `togglesImageObject`: the icon's object is hidden and shown along with the icon.
    PromoPanelHandler(const CrossPromoVariant& variant, bool togglesImageObject, const char* closeFieldName)
        : CrossPromoFeed(variant), togglesImageObject_(togglesImageObject), closeFieldName_(closeFieldName) {}

private:
    void ShowIcon(std::shared_ptr<Sprite> sprite);
    void HideIcon();

    bool togglesImageObject_;
    const char* closeFieldName_;
};

} // namespace rs
