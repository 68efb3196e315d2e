/*
 * Holds the chosen quality level within minLevel..maxLevel, warning when a request had to be
 * clamped, and maps levels to names.
 */
#include "platform/core/QualitySettings.h"

#include "platform/core/Log.h"

namespace rs {

void QualitySettings::SetQualityLevel(int level) {
    int clamped = level < minLevel ? minLevel : (level > maxLevel ? maxLevel : level);
    if (clamped != level) Log::Warning("QualitySettings: level ", level, " is out of range; using ", clamped);
    level_ = clamped;
}

const std::array<std::string_view, 3>& QualitySettings::names() {
    static const std::array<std::string_view, 3> table{"Low", "Medium", "High"};
    return table;
}

std::string_view QualitySettings::LevelName(int level) {
    if (level < minLevel || level > maxLevel) return {};
    // Levels start at 1 and indexes at 0: level 3 reads entry 2, "High".
    return names()[std::size_t(level - minLevel)];
}

} // namespace rs
