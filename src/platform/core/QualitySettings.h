#pragma once

#include <array>
#include <string_view>

namespace rs {

// The graphics quality table: levels 1 (Low) to 3 (High). What each level switches (shadows,
// resolution, effects) belongs to the renderer; this only holds the choice.
class QualitySettings {
public:
    static constexpr int minLevel = 1;
    static constexpr int maxLevel = 3;

    static int GetQualityLevel() { return level_; }
    // Out-of-range levels are clamped into 1..3 with a warning.
    static void SetQualityLevel(int level);
    static const std::array<std::string_view, 3>& names();
    // "Low", "Medium", "High"; empty outside 1..3.
    static std::string_view LevelName(int level);

private:
    static inline int level_ = maxLevel;
};

} // namespace rs
