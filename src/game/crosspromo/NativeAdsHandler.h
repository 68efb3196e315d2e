/*
 * Gives the shared panel logic in PromoPanelHandler a set of files and an updates flag apart from
 * those of the other panels.
 */
#pragma once

#include <string>

#include "game/crosspromo/PromoPanelHandler.h"
#include "game/crosspromo/PromoUtils.h"

namespace rs {

// A single-app promo panel with its own feed files.
class NativeAdsHandler final : public PromoPanelHandler {
public:
    static constexpr CrossPromoVariant variant{"Lumen42_NativeAds.json", "NativeAds_", "NativeAds: "};
    static constexpr std::string_view MORE_APPS_FILENAME = variant.cacheFile;
    // One flag for all objects of this class, so a newly created panel sees what an earlier one
    // set.
    static inline bool _updatesChecked = false;

    // Bound to the base's closeBtn, so setting either name changes the same reference.
    Ref<GameObject>& closeButton = closeBtn;

    NativeAdsHandler() : PromoPanelHandler(variant, true, "closeButton") {}
    bool& updatesChecked() override { return _updatesChecked; }
    Routine updateNativeAds(std::string responseJson) { return updateMoreAppsPage(std::move(responseJson)); }
};

using NativeAdsUtils = PromoUtils<NativeAdsHandler::variant>;

} // namespace rs
