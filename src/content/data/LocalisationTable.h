#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "game/localisation/LocalizationData.h"

namespace rs {

// The text table as read from localisation.json, and how many problems were logged reading it.
struct LocalisationTable {
    LocalizationData data;
    int problems = 0;
};

// Reads a localisation.json text ({"localizationItems":[{"key":..,"values":[5 texts]}]}). Never
// throws. A repeated key is reported with its key and the later row dropped; a row without
// exactly five texts is reported with its key and padded with empty texts (an empty text leaves
// a label as designed) or cut to five. A text that cannot be used at all gives an empty table.
LocalisationTable ParseLocalisation(std::string_view text, std::string_view fileName = "localisation.json");
LocalisationTable LoadLocalisation(const std::filesystem::path& file);
// The shipped table, read once per run and registered as the "LocalizationData" asset.
std::shared_ptr<const LocalizationData> ShippedLocalisation();

} // namespace rs
