#pragma once

#include "game/crosspromo/CrossPromoFeed.h"
#include "game/crosspromo/PromoUtils.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace rs {

class MoreAppsScrollController;

using MoreAppsDescriptor = CrossPromoDescriptor;

// The more-apps page: the built-in list (an ItemLoader beside it) until the feed's first entry
// with an icon arrives, then the feed's apps in its order, this game left out. Its list is the
// MoreAppsScrollController on the same object; the page's open button shows only while the list
// has entries.
class MoreAppsHandler final : public CrossPromoFeed {
public:
    static constexpr CrossPromoVariant variant{"Lumen42_MoreApps.json", "MoreAppIcon_", "MoreAppsPage: "};
    static constexpr std::string_view MORE_APPS_FILENAME = variant.cacheFile;
    static inline bool _updatesChecked = false;

    Ref<Button> _moreAppsBtn;

    MoreAppsHandler() : CrossPromoFeed(variant) {}

    void Start() override;
    void loadStaticItems();
    Routine updateUI(bool forceReplace) override;
    bool& updatesChecked() override { return _updatesChecked; }

    void Reflect(FieldVisitor& visitor) override;

private:
    void ShowOpenButtonByCount();
    MoreAppsScrollController* List();
};

using Utils = PromoUtils<MoreAppsHandler::variant>;

} // namespace rs
