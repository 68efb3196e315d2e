#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/localisation/LocalizationItem.h"

namespace rs {

// The text table as a stored data asset. Whoever reads the data files registers it by name;
// the localisation manager loads it by that name, so the game never touches a file itself.
struct LocalizationData {
    static constexpr std::string_view assetName = "LocalizationData";

    std::vector<LocalizationItem> localizationItems;

    // A later registration under the same name replaces the earlier one.
    static void Register(std::string_view name, std::shared_ptr<const LocalizationData> data);
    // Null when nothing was registered under that name.
    static std::shared_ptr<const LocalizationData> Load(std::string_view name);

    void Reflect(FieldVisitor& visitor);
};

} // namespace rs
