/*
 * Keeps the game's settings in one shared JSON object and checks the type of values on their way
 * in and out. Load restores the built-in values, then lays the shipped file and the override over
 * them, each passing through ApplyFile, Apply and Set. The Keys table decides which names exist,
 * which type each takes and which values must stay out of the log. The getters read through Read
 * and answer with an empty, zero or false value after an error line, so a wrong key doesn't stop
 * the game.
 */
#include "platform/app/AppConfig.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"

namespace rs {
namespace {

using json = nlohmann::json;

struct Key {
    std::string_view name;
    json fallback;
    bool secret;
};

// Every key the game knows, with its built-in value. Ids and keys have none: they are secrets of
// the deployment.
const std::vector<Key>& Keys() {
    static const std::vector<Key> keys = {
        {"worldClockUrl", "", false},
        {"useWorldClockApi", true, false},
        {"dailyRewardsDebug", false, false},
        {"crossPromoConfigFileUrl", "", false},
        {"moreAppsConfigFileUrl", "", false},
        {"remoteSettingsUrl", "", false},
        {"analyticsCollectorUrl", "", false},
        {"analyticsAppKey", "", true},
        {"analyticsIntervalSeconds", 30, false},
        {"probeTarget", "8.8.8.8", false},
        {"storeWebUrl", "https://play.google.com/store/apps/details?id=", false},
        {"urlOpener", "xdg-open", false},
        {"adAppId", "", true},
        {"adMobBanner", "", true},
        {"adMobInterstitial", "", true},
        {"adMobRewarded", "", true},
        {"adMobNative", "", true},
        {"applovinSdkKey", "", true},
        {"engineAdsId", "", true},
        {"adMobTestDevice", "", true},
        // The simulated ad networks' fill, latency, videos and creatives; read by AdNetworks,
        // which checks each field and keeps its default for a bad one.
        {"ads", json::object(), false},
    };
    return keys;
}

const Key* Find(std::string_view name) {
    for (const Key& k : Keys()) {
        if (k.name == name) return &k;
    }
    return nullptr;
}

json Defaults() {
    json values = json::object();
    for (const Key& k : Keys()) values[std::string(k.name)] = k.fallback;
    return values;
}

json& Values() {
    static json values = Defaults();
    return values;
}

// is_number is true for integers as well, so the integer test has to come first. Null and arrays
// end up as "something else".
const char* TypeName(const json& j) {
    if (j.is_string()) return "a string";
    if (j.is_number_integer()) return "an integer";
    if (j.is_number()) return "a number";
    if (j.is_boolean()) return "true or false";
    if (j.is_object()) return "an object";
    return "something else";
}

// A value fits when it has the default's type; integers stand in for floats, not the reverse,
// and an integer must fit 32 bits.
bool Fits(const json& fallback, const json& value) {
    if (fallback.is_string()) return value.is_string();
    if (fallback.is_boolean()) return value.is_boolean();
    // The range test is what lets GetInt read a plain int: 3000000000 is above 2147483647 and is
    // refused here.
    if (fallback.is_number_integer()) {
        if (!value.is_number_integer()) return false;
        const auto v = value.get<int64_t>();
        return v >= INT32_MIN && v <= INT32_MAX;
    }
    if (fallback.is_number()) return value.is_number();
    if (fallback.is_object()) return value.is_object();
    return false;
}

// The value of a known key when `fits` accepts it; null (with an error line) otherwise.
template <class Check> const json& Read(std::string_view key, Check fits, const char* wanted) {
    // Static because the error paths return a reference to it; a local value would be gone by
    // then.
    static const json none;
    if (!Find(key)) {
        Log::Error("Config: no setting named '", key, "'");
        return none;
    }
    // operator[] would insert a null for an absent name, but Find has succeeded and Defaults has
    // filled in each known key, so this finds an existing entry.
    const json& v = Values()[std::string(key)];
    if (!fits(v)) {
        Log::Error("Config: '", key, "' is ", TypeName(v), ", not ", wanted);
        return none;
    }
    return v;
}

} // namespace

bool AppConfig::IsKnown(std::string_view key) { return Find(key) != nullptr; }

bool AppConfig::IsSecret(std::string_view key) {
    const Key* k = Find(key);
    return k && k->secret;
}

void AppConfig::Reset() { Values() = Defaults(); }

// Checks against the built-in value, not the current one, so earlier settings can't change the
// type a key accepts. The error names types rather than values, which keeps secrets out of the log
// here too.
bool AppConfig::Set(std::string_view key, const json& value) {
    const Key* k = Find(key);
    if (!k) {
        Log::Error("Config: unknown setting '", key, "' ignored");
        return false;
    }
    if (!Fits(k->fallback, value)) {
        Log::Error("Config: '", key, "' must be ", TypeName(k->fallback), ", got ", TypeName(value), "; kept the old value");
        return false;
    }
    Values()[std::string(key)] = value;
    return true;
}

void AppConfig::Apply(const json& object, const std::string& what) {
    for (const auto& [key, value] : object.items()) {
        if (!Find(key)) {
            Log::Warning("Config: ", what, ": unknown setting '", key, "' ignored");
            continue;
        }
        // Set stands first in the condition, so shipped values are stored as well; they just skip
        // the log line.
        if (Set(key, value) && what != "shipped") {
            // Say which servers a tester pointed the game at; never what a secret is.
            if (IsSecret(key)) Log::Info("Config: ", what, " sets '", key, "' (secret, not shown)");
            else Log::Info("Config: ", what, " sets '", key, "' to ", value.dump());
        }
    }
}

void AppConfig::ApplyFile(const std::filesystem::path& file, bool mustExist) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
        if (mustExist) Log::Error("Config: ", file.empty() ? std::string("config.json") : file.string(), " not found; built-in settings used");
        return;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > maxFileBytes) {
        Log::Error("Config: ", file.string(), " is ", ec ? "unreadable" : "too large", "; its settings are ignored");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last argument turns exceptions off: broken text comes back as a discarded value, which
    // the next test catches.
    const json object = json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        Log::Error("Config: ", file.string(), " is not a JSON object; its settings are ignored");
        return;
    }
    Apply(object, mustExist ? "shipped" : file.string());
}

// Later layers win key by key. With analyticsIntervalSeconds 30 built in, 60 shipped and 10 in the
// override, GetInt gives 10; an override holding the string "10" is refused and 60 stays. Because
// of the Reset, values set from code before this call are lost.
void AppConfig::Load(const std::filesystem::path& shipped, const std::filesystem::path& override) {
    Reset();
    ApplyFile(shipped, true);
    ApplyFile(override, false);
}

std::string AppConfig::GetString(std::string_view key) {
    const json& v = Read(key, [](const json& j) { return j.is_string(); }, "a string");
    return v.is_string() ? v.get<std::string>() : std::string();
}

int AppConfig::GetInt(std::string_view key) {
    const json& v = Read(key, [](const json& j) { return j.is_number_integer(); }, "an integer");
    return v.is_number_integer() ? v.get<int>() : 0;
}

// Integers count as numbers here, so a stored 30 reads as 30.0.
double AppConfig::GetFloat(std::string_view key) {
    const json& v = Read(key, [](const json& j) { return j.is_number(); }, "a number");
    return v.is_number() ? v.get<double>() : 0.0;
}

// Hands out a copy, so changing the result doesn't alter the setting.
nlohmann::json AppConfig::GetObject(std::string_view key) {
    const json& v = Read(key, [](const json& j) { return j.is_object(); }, "an object");
    return v.is_object() ? v : json::object();
}

bool AppConfig::GetBool(std::string_view key) {
    const json& v = Read(key, [](const json& j) { return j.is_boolean(); }, "true or false");
    return v.is_boolean() && v.get<bool>();
}

} // namespace rs
