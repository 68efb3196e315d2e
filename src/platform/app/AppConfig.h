#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace rs {

// Deployment settings: the servers the game talks to, the probe target, the store's web address,
// the ad ids and keys. Shipped in data/config.json; a config.json in the data folder overrides
// single keys, so a tester can point the game at other servers without rebuilding.
//
// Every key has a built-in default and a type; a value of another type, an unknown key or a file
// that is not a JSON object costs an error line and keeps what was there. Ids and keys are
// secrets: their values never reach a log.
class AppConfig {
public:
    static constexpr std::string_view fileName = "config.json";
    static constexpr std::size_t maxFileBytes = 256u << 10;

    // Built-in defaults, then the shipped file, then the override file (either may be missing).
    static void Load(const std::filesystem::path& shipped, const std::filesystem::path& override);
    // Back to the built-in defaults.
    static void Reset();

    // Reads of a key that does not exist are a programming error: logged, empty value.
    static std::string GetString(std::string_view key);
    static int GetInt(std::string_view key);
    static double GetFloat(std::string_view key);
    static bool GetBool(std::string_view key);
    // A section of settings (the "ads" section); an empty object when it is not one.
    static nlohmann::json GetObject(std::string_view key);

    // Tests and automation; the same checks as a file. False (with an error line) when refused.
    static bool Set(std::string_view key, const nlohmann::json& value);

    static bool IsKnown(std::string_view key);
    static bool IsSecret(std::string_view key);

private:
    // Applies one file's keys; `what` names it in log lines.
    static void Apply(const nlohmann::json& object, const std::string& what);
    static void ApplyFile(const std::filesystem::path& file, bool mustExist);
};

} // namespace rs
