/*
 * Reads the seven calendar prizes from dailyrewards.json on top of a built-in set. Parsing starts
 * from the built-in list and overwrites it day by day and field by field, so whatever is missing
 * or bad simply leaves the earlier value standing. The shipped list is parsed once and kept.
 */
#include "content/data/DailyRewardData.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/data/DataFiles.h"
#include "content/data/JsonFields.h"
#include "platform/core/Log.h"

namespace rs {

namespace {

constexpr std::size_t kDays = 7;
constexpr int kMaxAmount = 1'000'000;

// What each day pays, as the main menu pays it.
std::vector<Reward> BuiltIn() {
    // Must hold kDays entries, because the parser indexes this list up to that count. The amounts
    // are repeated in the messages, so change both together.
    return {
        {"Coins", 5000, "You Got 5000 Coins"},     {"Coins", 10000, "You Got 10000 Coins"},
        {"Vehicle", 1, "You Got A New Vehicle"},   {"Coins", 20000, "You Got 20000 Coins"},
        {"Vehicle", 1, "You Got A New Vehicle"},   {"Coins", 50000, "You Got 50000 Coins"},
        {"Vehicle", 1, "You Got A New Vehicle"},
    };
}

} // namespace

DailyRewardList ParseDailyRewards(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    // Filled before anything is parsed, so each early return below already carries a full week.
    DailyRewardList list{BuiltIn(), 0};
    nlohmann::json root;
    try {
        // Unlike a plain parse, this lets a number too large for a double through as a marked
        // string, so it spoils one field and not the whole file.
        root = ParseDataJson(text);
    } catch (const nlohmann::json::exception& e) {
        Log::Error(file, ": malformed JSON (", e.what(), "); the calendar shows its built-in prizes");
        list.problems = 1;
        return list;
    }
    if (!root.is_object() || !root.contains("rewards") || !root["rewards"].is_array()) {
        Log::Error(file, ": field \"rewards\" is missing or not an array; the calendar shows its built-in prizes");
        list.problems = 1;
        return list;
    }
    const nlohmann::json& entries = root["rewards"];
    // A wrong count is one problem, not a refusal: with five entries days 6 and 7 keep their
    // built-in prize, with nine the last two are ignored.
    if (entries.size() != kDays) {
        Log::Error(file, ": ", entries.size(), " prizes, expected ", kDays, "; missing days show their built-in prize");
        ++list.problems;
    }
    for (std::size_t i = 0; i < entries.size() && i < kDays; ++i) {
        const std::string context = file + ": day " + std::to_string(i + 1);
        if (!entries[i].is_object()) {
            Log::Error(context, ": is ", DescribeJson(entries[i]), ", expected an object; the built-in prize stands");
            ++list.problems;
            continue;
        }
        JsonFields f(entries[i], context);
        // Fields fall back one at a time: a first day with reward 700 and no unit becomes 700 with
        // the built-in unit "Coins".
        const Reward fallback = list.rewards[i];
        list.rewards[i].unit = f.String("unit", 40, fallback.unit);
        list.rewards[i].reward = f.Integer("reward", 0, kMaxAmount, fallback.reward);
        list.rewards[i].successMessage = f.String("successMessage", 80, fallback.successMessage);
        list.problems += f.errors();
    }
    return list;
}

// Parsed on the first call and shared afterwards. A missing file and an unreadable one both end in
// the built-in prizes, and the problem count is not passed on.
const std::vector<Reward>& ShippedDailyRewards() {
    static const std::vector<Reward> shipped = [] {
        const std::filesystem::path file = DataFiles::Find("dailyrewards.json");
        const std::optional<std::string> text = file.empty() ? std::nullopt : DataFiles::Read(file);
        if (!text) {
            Log::Error("dailyrewards.json: not readable in ", DataFiles::Where(), "; the calendar shows its built-in prizes");
            return BuiltIn();
        }
        return ParseDailyRewards(*text).rewards;
    }();
    return shipped;
}

} // namespace rs
