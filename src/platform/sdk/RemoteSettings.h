#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Event.h"
#include "platform/net/WebRequest.h"

namespace rs {

// Values the game reads from a server (the interstitial priorities "AdPriority0".."AdPriority3"):
// a flat JSON object of integer, float and string keys, fetched once per run. The last good
// reply is cached in the data folder and used at once at start, so the game has values offline
// and before the reply comes. A malformed or oversized reply keeps the last good copy.
class RemoteSettings {
public:
    static constexpr std::string_view cacheFileName = "remote_settings.json";
    static constexpr std::size_t maxBytes = 64u << 10;

    // Loads the cache from `folder`, then fetches `url` when it is set and the network is
    // reachable. Call once at start; a later call starts over (tests).
    static void Start(const std::filesystem::path& folder, const std::string& url, WebRequestOptions options = {});

    static bool HasKey(std::string_view key);
    // A key that is absent or of another kind reads as the default. Integers read as floats too.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string defaultValue = {});

    // Raised on the main thread after a good reply replaced the values.
    static Event<>& Updated();
    // The fetch of this run ended (either way), or none was started.
    static bool fetchFinished();

    // The values in a reply, or nullopt with the reason. Keys of other kinds are left out with a
    // warning; a reply that is not a JSON object at all is refused.
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);

    // Forgets the values and any running fetch (tests).
    static void Reset();

private:
    static void OnReply(WebRequest& request);
};

} // namespace rs
