/*
 * Gives the shared panel logic in PromoPanelHandler the home screen's file names, log prefix and
 * updates flag.
 */
#pragma once

#include "game/crosspromo/PromoPanelHandler.h"
#include "game/crosspromo/PromoUtils.h"

namespace rs {

// The home screen's promo panel.
class SelfCrossPromotionHandler final : public PromoPanelHandler {
public:
    static constexpr CrossPromoVariant variant{"Lumen42_SelfCrossPromo.json", "SelfCrossPromo_", "SelfCrossPromo: "};
    static constexpr std::string_view MORE_APPS_FILENAME = variant.cacheFile;
    static inline bool _updatesChecked = false;

    // With false, only the Image component is switched on and off; its object's active state is
    // left alone.
    SelfCrossPromotionHandler() : PromoPanelHandler(variant, false, "closeBtn") {}
    bool& updatesChecked() override { return _updatesChecked; }
};

using SelfCrossPromoUtils = PromoUtils<SelfCrossPromotionHandler::variant>;

} // namespace rs
