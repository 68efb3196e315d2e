#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "game/menus/Reward.h"

namespace rs {

struct DailyRewardList {
    std::vector<Reward> rewards;   // day 1 first; always seven
    int problems = 0;
};

// The seven prizes of the daily calendar from dailyrewards.json. Never throws: a bad entry is
// reported and that day shows its built-in prize; a file that cannot be read gives all seven
// built-in prizes (what the main menu pays either way).
DailyRewardList ParseDailyRewards(std::string_view text, std::string_view fileName = "dailyrewards.json");
const std::vector<Reward>& ShippedDailyRewards();

} // namespace rs
