/*
 * Reads a downloaded app list into a descriptor without letting malformed JSON throw. Parse checks
 * the root, takes the version, then walks the Android list and hands each entry to ParseItem. A
 * wrongly shaped root, list or entry rejects the whole text, while a bad single field falls back
 * to a default, so the caller gets a complete descriptor or none.
 */
#include "game/crosspromo/CrossPromoDescriptor.h"

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace rs {

namespace {

using json = nlohmann::json;

// The type is tested before get, which would throw on a number or null.
std::string Text(const json& node, const char* key) {
    const auto it = node.find(key);
    return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Beyond 32 bits a version still compares the way its writer meant.
int32_t ReadVersion(const json& root) {
    const auto it = root.find(CrossPromoDescriptor::KEY_VERSION);
    if (it == root.end()) return 0;
    // Unsigned comes first because the library counts unsigned numbers as integers too, and one
    // beyond the int64_t range would be misread by the signed branch below. A version of
    // 3000000000 becomes 2147483647.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        return v > uint64_t(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max() : int32_t(v);
    }
    // A version written as 2.5 or as the text "7" ends here.
    if (!it->is_number_integer()) return 0;
    const auto v = it->get<int64_t>();
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

} // namespace

AppItem CrossPromoDescriptor::ParseItem(const json& node) {
    return AppItem{Text(node, "AppTitle"), Text(node, "IconUrl"), Text(node, "Id")};
}

std::optional<CrossPromoDescriptor> CrossPromoDescriptor::Parse(std::string_view text, std::string_view logPrefix) {
    // With exceptions off, broken text yields a discarded value, which is not an object and so
    // takes the same error path.
    const json root = json::parse(text, nullptr, false);
    if (!root.is_object()) {
        Log::Error(logPrefix, "Json parse error");
        return std::nullopt;
    }
    CrossPromoDescriptor desc;
    desc.Version = ReadVersion(root);
    const auto list = root.find(std::string(KEY_APPLIST) + std::string(KEY_ANDROID));
    if (list != root.end()) {
        if (!list->is_array()) {
            Log::Error(logPrefix, "Json parse error");
            return std::nullopt;
        }
        desc.Items.reserve(list->size());
        for (const json& entry : *list) {
            if (!entry.is_object()) {
                Log::Error(logPrefix, "Json parse error");
                // One bad entry also discards the entries already read.
                return std::nullopt;
            }
            desc.Items.push_back(ParseItem(entry));
        }
    }
    desc.AppsCount = int32_t(desc.Items.size());
    return desc;
}

} // namespace rs
