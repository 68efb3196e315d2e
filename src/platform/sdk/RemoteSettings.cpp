/*
 * Holds one process-wide set of values that the getters look up by key. Start empties it, fills it
 * from the cache and then begins the fetch; OnReply swaps in the new set, rewrites the cache and
 * raises the event, in that order. Cached text and replies both pass through Parse, so the getters
 * meet the same kinds of value from either source. Nothing here takes a lock, so calls belong on
 * one thread.
 */
#include "platform/sdk/RemoteSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/net/Reachability.h"

namespace rs {
namespace {

struct State {
    nlohmann::json values = nlohmann::json::object();
    std::filesystem::path cache;
    std::shared_ptr<WebRequest> request;
    // Starts true because no fetch is running yet; only Start clears it.
    bool finished = true;
    Event<> updated;
};

State& state() {
    // Built on first use, so callers do not depend on the initialization order of other globals.
    static State s;
    return s;
}

// The cache is replaced whole: a crash mid-write leaves the old file, never half a new one.
bool WriteAtomically(const std::filesystem::path& file, const std::string& text) {
    // The temporary file sits beside the target because a rename replaces a file atomically only
    // within one filesystem.
    const std::filesystem::path tmp = file.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // A short write counts as failure. The fsync must come before the rename, or a power cut could
    // leave the new name pointing at contents that never reached the disk.
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

void LoadCache(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    // When the size cannot be read, file_size returns the largest possible value, so that case is
    // turned away here as well.
    if (std::filesystem::file_size(file, ec) > RemoteSettings::maxBytes) {
        Log::Error("RemoteSettings: the cache ", file.string(), " is too large; ignored");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (auto values = RemoteSettings::Parse(text, error)) {
        state().values = std::move(*values);
        Log::Info("RemoteSettings: ", state().values.size(), " cached values loaded");
    } else {
        Log::Error("RemoteSettings: the cache ", file.string(), " is unusable (", error, "); ignored");
    }
}

// The pointer refers into the shared values and dangles once they are replaced, so the getters
// copy the result out at once.
const nlohmann::json* Find(std::string_view key) {
    const nlohmann::json& values = state().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

} // namespace

// Sets error only when it returns nullopt. One bad key does not spoil the rest, and an empty
// object is a valid result.
std::optional<nlohmann::json> RemoteSettings::Parse(std::string_view text, std::string& error) {
    if (text.empty()) {
        error = "the reply is empty";
        return std::nullopt;
    }
    // nlohmann's parser refuses text that is not valid UTF-8, so binary garbage ends here too.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        error = "the reply is not valid JSON";
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        error = "the reply is not a JSON object";
        return std::nullopt;
    }
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : parsed.items()) {
        // The value must fit the int that GetInt returns: 2147483647 is kept, while 3000000000 is
        // left out.
        const bool integer = value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                             value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        // A finite double can still be too big for GetFloat: 1e39 exceeds the float maximum of
        // about 3.4e38 and is left out.
        const bool real = value.is_number_float() && std::isfinite(value.get<double>()) &&
                          std::fabs(value.get<double>()) <= double(std::numeric_limits<float>::max());
        if (integer || real || value.is_string()) {
            values[key] = value;
        } else {
            Log::Warning("RemoteSettings: '", key, "' is not an integer, float or string; left out");
        }
    }
    return values;
}

void RemoteSettings::Start(const std::filesystem::path& folder, const std::string& url, WebRequestOptions options) {
    Reset();
    State& s = state();
    s.cache = folder.empty() ? std::filesystem::path() : folder / cacheFileName;
    // Loaded before the early returns below, so cached values are in place with no URL, offline,
    // or while the reply is pending.
    if (!s.cache.empty()) LoadCache(s.cache);
    if (url.empty()) return;
    if (!Reachability::reachable()) {
        Log::Info("RemoteSettings: offline; using ", s.values.empty() ? "the defaults" : "the cached values");
        return;
    }
    // A caller can lower the size limit but not raise it.
    options.maxBytes = std::min(options.maxBytes, maxBytes);
    // Cleared before the callback is registered, so the true set by OnReply cannot be overwritten
    // here.
    s.finished = false;
    s.request = WebRequest::Get(url, std::move(options));
    s.request->OnComplete(&RemoteSettings::OnReply);
}

void RemoteSettings::OnReply(WebRequest& request) {
    State& s = state();
    // Set on failure too, and before the event is raised, so listeners already see the fetch as
    // finished.
    s.finished = true;
    std::string error;
    std::optional<nlohmann::json> values;
    if (!request.succeeded()) error = request.error();
    else values = Parse(request.text(), error);
    if (!values) {
        Log::Error("RemoteSettings: ", request.url(), ": ", error, "; keeping ",
                   s.values.empty() ? "the defaults" : "the last good values");
        return;
    }
    // The set is replaced, not merged: a key that was cached but is absent from this reply reads
    // as its default from now on.
    s.values = std::move(*values);
    Log::Info("RemoteSettings: ", s.values.size(), " values received");
    // What is cached is the filtered set, without the keys Parse left out. A failed write costs
    // only the next start, as the new values are already in use.
    if (!s.cache.empty() && !WriteAtomically(s.cache, s.values.dump())) {
        Log::Warning("RemoteSettings: the cache ", s.cache.string(), " could not be written");
    }
    s.updated.Invoke();
}

// True for a key of whatever kind, so GetInt can still return its default for a key that exists,
// such as one holding a string.
bool RemoteSettings::HasKey(std::string_view key) { return Find(key) != nullptr; }

int RemoteSettings::GetInt(std::string_view key, int defaultValue) {
    const nlohmann::json* v = Find(key);
    // A number written as 2.0 is stored as a float and gives the default here, whereas GetFloat
    // accepts both 2 and 2.0.
    return v && v->is_number_integer() ? v->get<int>() : defaultValue;
}

float RemoteSettings::GetFloat(std::string_view key, float defaultValue) {
    const nlohmann::json* v = Find(key);
    return v && v->is_number() ? v->get<float>() : defaultValue;
}

std::string RemoteSettings::GetString(std::string_view key, std::string defaultValue) {
    const nlohmann::json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : defaultValue;
}

Event<>& RemoteSettings::Updated() { return state().updated; }

bool RemoteSettings::fetchFinished() { return state().finished; }

// Leaves the updated event alone, so listeners stay subscribed when Start begins again.
void RemoteSettings::Reset() {
    State& s = state();
    s.request.reset();
    s.values = nlohmann::json::object();
    s.cache.clear();
    s.finished = true;
}

} // namespace rs
