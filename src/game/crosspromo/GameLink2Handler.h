/*
 * Gives the shared panel logic in PromoPanelHandler this panel's file names, its own updates flag
 * and the reflected name of its close button.
 */
#pragma once

#include <string>

#include "game/crosspromo/PromoPanelHandler.h"
#include "game/crosspromo/PromoUtils.h"

namespace rs {

// A single-app promo panel with its own feed files; the win panel's.
class GameLink2Handler final : public PromoPanelHandler {
public:
    static constexpr CrossPromoVariant variant{"GameLink2_NativeAds.json", "Gamelink2NativeAds_", "NativeAds: "};
    static constexpr std::string_view MORE_APPS_FILENAME = variant.cacheFile;
    // Static, so it is shared by all objects of this class and outlives each of them.
    static inline bool _updatesChecked = false;

    // Another name for the base's closeBtn, not a second field.
    Ref<GameObject>& closeButton = closeBtn;

    GameLink2Handler() : PromoPanelHandler(variant, true, "closeButton") {}
    bool& updatesChecked() override { return _updatesChecked; }
    Routine updateNativeAds(std::string responseJson) { return updateMoreAppsPage(std::move(responseJson)); }
};

using GameLink2Utils = PromoUtils<GameLink2Handler::variant>;

} // namespace rs
