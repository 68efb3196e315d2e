/*
 * Turns the rows of a localisation file into LocalizationData, in which each kept row has a unique
 * key and exactly languageCount texts. ShippedLocalisation finds the file and registers the
 * result, LoadLocalisation reads it and ParseLocalisation checks it row by row. Damage stays
 * local: a bad text becomes empty and a row with a bad key is dropped, while the rest of the table
 * is kept. Only a file that is unusable as a whole gives an empty table.
 */
#include "content/data/LocalisationTable.h"

#include <set>

#include <nlohmann/json.hpp>

#include "content/data/DataFiles.h"
#include "content/data/JsonFields.h"
#include "game/localisation/Languages.h"
#include "platform/core/Log.h"

namespace rs {

namespace {

// The two lengths are compared with std::string sizes, which count UTF-8 bytes: 400 is room for
// 400 plain letters but only 200 two-byte ones.
constexpr std::size_t kMaxRows = 2000;
constexpr std::size_t kMaxKeyLength = 80;
constexpr std::size_t kMaxTextLength = 400;

} // namespace

LocalisationTable ParseLocalisation(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    LocalisationTable table;
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        Log::Error(file, ": malformed JSON (", e.what(), "); every label keeps its designed text");
        table.problems = 1;
        return table;
    }
    if (!root.is_object() || !root.contains("localizationItems") || !root["localizationItems"].is_array()) {
        Log::Error(file, ": field \"localizationItems\" is missing or not an array; every label keeps its designed text");
        table.problems = 1;
        return table;
    }
    const nlohmann::json& rows = root["localizationItems"];
    // Counted as one problem however many rows are over the limit.
    if (rows.size() > kMaxRows) {
        Log::Error(file, ": ", rows.size(), " rows, more than ", kMaxRows, "; the rest are ignored");
        ++table.problems;
    }
    // Keys accepted so far, to find repeats.
    std::set<std::string, std::less<>> seen;
    const std::size_t count = std::min(rows.size(), kMaxRows);
    for (std::size_t i = 0; i < count; ++i) {
        const nlohmann::json& row = rows[i];
        const std::string where = file + ": row " + std::to_string(i);
        // Rows are const, and operator[] on a const object requires the key to exist, so contains
        // must come before the lookup. Row numbers in the log start at 0.
        if (!row.is_object() || !row.contains("key") || !row["key"].is_string()) {
            Log::Error(where, ": has no text \"key\"; the row is dropped");
            ++table.problems;
            continue;
        }
        LocalizationItem item;
        item.key = row["key"].get<std::string>();
        if (item.key.empty() || item.key.size() > kMaxKeyLength) {
            // An overlong key is cut to the limit to keep the log line short.
            Log::Error(where, ": key \"", item.key.substr(0, kMaxKeyLength), "\" is empty or longer than ",
                       kMaxKeyLength, " characters; the row is dropped");
            ++table.problems;
            continue;
        }
        // Once the key is known to be usable, messages name it instead of the row number.
        const std::string named = file + ": key \"" + item.key + "\"";
        if (seen.contains(item.key)) {
            Log::Error(named, ": repeated (row ", i, "); the first row is kept");
            ++table.problems;
            continue;
        }
        // Entered before the values are looked at, so the first row owns its key even if its texts
        // turn out unusable; a later, complete row with the same key is still dropped.
        seen.insert(item.key);
        const nlohmann::json* values = row.contains("values") ? &row["values"] : nullptr;
        if (!values || !values->is_array()) {
            Log::Error(named, ": field \"values\" is missing or not an array; the row has no texts");
            ++table.problems;
            // The row is kept with one empty text per language, so its key exists and indexing its
            // values by language stays in range.
            item.values.assign(std::size_t(languageCount), std::string());
            table.data.localizationItems.push_back(std::move(item));
            continue;
        }
        // With five languages, a row of three texts is one problem and gets empty texts at 3 and
        // 4; a row of seven keeps its first five.
        if (values->size() != std::size_t(languageCount)) {
            Log::Error(named, ": has ", values->size(), " texts, expected ", languageCount,
                       values->size() < std::size_t(languageCount) ? "; the missing ones are empty"
                                                                  : "; the extra ones are ignored");
            ++table.problems;
        }
        // Runs over the languages rather than the texts found, and appends exactly one value each
        // time. A bad text thus leaves an empty slot and cannot shift the later languages out of
        // position.
        for (std::size_t k = 0; k < std::size_t(languageCount); ++k) {
            std::string value;
            if (k < values->size()) {
                const nlohmann::json& v = (*values)[k];
                if (!v.is_string()) {
                    Log::Error(named, ": text ", k, " is ", DescribeJson(v), ", expected a string; it is empty");
                    ++table.problems;
                } else if (v.get_ref<const std::string&>().size() > kMaxTextLength) {
                    // Dropped whole rather than shortened: a cut at a fixed byte could fall inside
                    // a multi-byte character.
                    Log::Error(named, ": text ", k, " is longer than ", kMaxTextLength, " bytes; it is empty");
                    ++table.problems;
                } else {
                    value = v.get<std::string>();
                }
            }
            item.values.push_back(std::move(value));
        }
        table.data.localizationItems.push_back(std::move(item));
    }
    return table;
}

LocalisationTable LoadLocalisation(const std::filesystem::path& file) {
    const std::string name = file.filename().empty() ? std::string("localisation.json") : file.filename().string();
    const std::optional<std::string> text = DataFiles::Read(file);
    if (!text) {
        Log::Error(name, ": every label keeps its designed text");
        return {{}, 1};
    }
    return ParseLocalisation(*text, name);
}

// Loading and registration both happen inside the static's initialiser, so they run once, on the
// first call. Until then this code has registered no asset.
std::shared_ptr<const LocalizationData> ShippedLocalisation() {
    static const std::shared_ptr<const LocalizationData> shipped = [] {
        const std::filesystem::path file = DataFiles::Find("localisation.json");
        auto data = std::make_shared<LocalizationData>();
        if (file.empty()) {
            Log::Error("localisation.json: not found in ", DataFiles::Where(),
                       "; every label keeps its designed text");
        } else {
            *data = LoadLocalisation(file).data;
        }
        // Registered after the table is filled, and also when no file was found, in which case the
        // asset is an empty table.
        LocalizationData::Register(LocalizationData::assetName, data);
        return std::shared_ptr<const LocalizationData>(data);
    }();
    return shipped;
}

} // namespace rs
