#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

// One entry of the achievements panel as stored in achievements.json: its index (also the
// number in its settings keys), its reward in coins and its text in English; the panel shows
// the text through the localisation table under `textKey`.
struct AchievementData {
    static constexpr int kMaxReward = 1'000'000;
    static constexpr int kMaxIndex = 63;

    int index = 0;
    int reward = 0;
    std::string text;
    std::string textKey;
};

struct AchievementList {
    std::vector<AchievementData> achievements;   // in index order, indices 0..n-1 without gaps
    int problems = 0;
};

// Never throws. Entries are placed at their index; a gap (other than the condition-less entry
// 0), a repeated index or a bad field is reported and filled with an entry that pays nothing and
// has no text.
AchievementList ParseAchievements(std::string_view text, std::string_view fileName = "achievements.json");
AchievementList LoadAchievements(const std::filesystem::path& file);
const std::vector<AchievementData>& ShippedAchievements();

} // namespace rs
