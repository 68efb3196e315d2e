/*
 * Turns achievements.json into a list in which an entry's position equals its index. Parsing first
 * drops entries into slots by index, then walks the slots and fills the holes, logging and
 * counting problems on the way. Loading adds the file access, and the shipped list is loaded once
 * and shared from then on.
 */
#include "content/data/AchievementData.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "content/data/DataFiles.h"
#include "content/data/JsonFields.h"
#include "platform/core/Log.h"

namespace rs {

AchievementList ParseAchievements(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    AchievementList list;
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        Log::Error(file, ": malformed JSON (", e.what(), "); the panel has no achievements");
        list.problems = 1;
        return list;
    }
    // The order matters: looking up a key by name throws on a root that is not an object, and this
    // stands outside the try block.
    if (!root.is_object() || !root.contains("achievements") || !root["achievements"].is_array()) {
        Log::Error(file, ": field \"achievements\" is missing or not an array; the panel has no achievements");
        list.problems = 1;
        return list;
    }
    // An empty slot means no entry had that index. Since indices stop at kMaxIndex, there are at
    // most 64 slots.
    std::vector<std::optional<AchievementData>> slots;
    const nlohmann::json& entries = root["achievements"];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string context = file + ": achievement " + std::to_string(i);
        if (!entries[i].is_object()) {
            Log::Error(context, ": is ", DescribeJson(entries[i]), ", expected an object; it is dropped");
            ++list.problems;
            continue;
        }
        JsonFields f(entries[i], context);
        AchievementData d;
        // The fallback -1 lies outside the accepted 0..63, so it marks a missing or bad index. An
        // entry with index 64, say, is reported and left out, as it has no place to go.
        d.index = f.Integer("index", 0, AchievementData::kMaxIndex, -1);
        if (d.index < 0) {
            list.problems += f.errors();
            continue;
        }
        d.reward = f.Integer("reward", 0, AchievementData::kMaxReward, 0);
        d.text = f.String("text", 200, "");
        // Built from the index, not read from the file: index 5 gives "achievement.5".
        d.textKey = "achievement." + std::to_string(d.index);
        // Added before the repeat check, so bad fields of a repeated entry count too.
        list.problems += f.errors();
        if (slots.size() <= std::size_t(d.index)) slots.resize(std::size_t(d.index) + 1);
        if (slots[std::size_t(d.index)]) {
            Log::Error(context, ": index ", d.index, " is repeated; the first entry is kept");
            ++list.problems;
            continue;
        }
        slots[std::size_t(d.index)] = std::move(d);
    }
    // With only indices 1 and 3 in the file there are four slots: 0 is filled silently, 2 is
    // reported and filled, and the list has four entries and one problem.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i]) {
            list.achievements.push_back(*slots[i]);
            continue;
        }
        // Entry 0 has no condition anywhere in the game, so a file may well leave it out.
        if (i != 0) {
            Log::Error(file, ": no achievement ", i, "; an empty entry that pays nothing stands in");
            ++list.problems;
        }
        // Keeps the default reward of 0 and empty text, but still gets its index and key.
        AchievementData gap;
        gap.index = int(i);
        gap.textKey = "achievement." + std::to_string(i);
        list.achievements.push_back(gap);
    }
    return list;
}

// An unreadable file gives an empty list with one problem. A path without a file name is logged as
// achievements.json.
AchievementList LoadAchievements(const std::filesystem::path& file) {
    const std::string name = file.filename().empty() ? std::string("achievements.json") : file.filename().string();
    const std::optional<std::string> text = DataFiles::Read(file);
    if (!text) {
        Log::Error(name, ": the panel has no achievements");
        return {{}, 1};
    }
    return ParseAchievements(*text, name);
}

// The file is read on the first call only; later calls return the same vector, so edits to the
// file show after a restart. The problem count is dropped here and the log keeps the details.
const std::vector<AchievementData>& ShippedAchievements() {
    static const std::vector<AchievementData> shipped = [] {
        const std::filesystem::path file = DataFiles::Find("achievements.json");
        if (file.empty()) {
            Log::Error("achievements.json: not found in ", DataFiles::Where(),
                       "; the panel has no achievements");
            return std::vector<AchievementData>{};
        }
        return LoadAchievements(file).achievements;
    }();
    return shipped;
}

} // namespace rs
