#pragma once

#include "platform/store/SettingsStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

// Process-wide settings for game code: Prefs::GetInt("Coins"). Forwards to whichever store the
// app installed with Use(); until then (and in tests) a built-in in-memory store answers.
class Prefs {
public:
    // Does not take ownership; the caller keeps the store alive while it is in use.
    static void Use(SettingsStore* store);   // nullptr -> back to the built-in memory store
    static SettingsStore& Current();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static std::optional<PrefType> TypeOf(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static std::vector<std::string> Keys();
    static bool HasPendingWrites();
    static bool Commit();
};

} // namespace rs
