/*
 * Keeps the text tables in one map from name to shared, read-only data: Register fills it and Load
 * looks a name up.
 */
#include "game/localisation/LocalizationData.h"

#include <map>

#include "platform/core/FieldVisitor.h"

namespace rs {

namespace {

// Built on first use, so a registration made during static initialisation still finds a ready map.
// std::less<> allows lookup by string_view without building a string.
std::map<std::string, std::shared_ptr<const LocalizationData>, std::less<>>& Assets() {
    static std::map<std::string, std::shared_ptr<const LocalizationData>, std::less<>> assets;
    return assets;
}

} // namespace

void LocalizationData::Register(std::string_view name, std::shared_ptr<const LocalizationData> data) {
    Assets().insert_or_assign(std::string(name), std::move(data));
}

std::shared_ptr<const LocalizationData> LocalizationData::Load(std::string_view name) {
    auto& assets = Assets();
    auto found = assets.find(name);
    // The caller shares ownership, so a table already loaded survives a later replacement.
    return found == assets.end() ? nullptr : found->second;
}

void LocalizationData::Reflect(FieldVisitor& visitor) { visitor.Field("localizationItems", localizationItems); }

} // namespace rs
