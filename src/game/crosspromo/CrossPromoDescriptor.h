#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/crosspromo/AppItem.h"

namespace rs {

// A promoted-apps list as downloaded: its version and the apps in display order.
struct CrossPromoDescriptor {
    static constexpr std::string_view KEY_VERSION = "Version";
    static constexpr std::string_view KEY_APPLIST = "AppsList";
    static constexpr std::string_view KEY_ANDROID = "-Android";

    int32_t Version = 0;
    int32_t AppsCount = 0;   // always Items.size()
    std::vector<AppItem> Items;

    // The list, or nothing (with "<logPrefix>Json parse error" logged) when the text is not a JSON
    // object, the list is not an array or an entry is not an object. A missing or non-integer
    // version reads as 0, a missing list as no apps, a missing or non-text field as "".
    static std::optional<CrossPromoDescriptor> Parse(std::string_view json, std::string_view logPrefix);
    static AppItem ParseItem(const nlohmann::json& node);
};

} // namespace rs
