/*
 * Keeps named queues of JSON entries in one process-wide table. Record appends, Peek copies and
 * Drain moves entries out, oldest first. Each public call holds the table's mutex throughout and
 * returns values of its own, so callers never hold references into the table.
 */
#include "platform/core/Recorder.h"

#include <deque>
#include <map>
#include <mutex>

namespace rs {

namespace {
struct ChannelTable {
    std::mutex mutex;
    // std::less<> lets find take a string_view without building a std::string; the ordered map
    // also makes Channels return sorted names.
    std::map<std::string, std::deque<nlohmann::json>, std::less<>> byName;
};
ChannelTable& State() {
    static ChannelTable state;
    return state;
}
} // namespace

void Recorder::Record(std::string_view channel, nlohmann::json entry) {
    ChannelTable& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.byName.find(channel);
    if (it == s.byName.end()) it = s.byName.emplace(std::string(channel), std::deque<nlohmann::json>{}).first;
    // A full channel drops its oldest entry to make room for the new one.
    if (it->second.size() >= channelLimit) it->second.pop_front();
    it->second.push_back(std::move(entry));
}

std::vector<nlohmann::json> Recorder::Drain(std::string_view channel) {
    ChannelTable& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<nlohmann::json> out;
    auto it = s.byName.find(channel);
    if (it == s.byName.end()) return out;
    out.assign(std::make_move_iterator(it->second.begin()), std::make_move_iterator(it->second.end()));
    // The moved-from entries are removed but the channel stays, so Known still reports it.
    it->second.clear();
    return out;
}

std::vector<nlohmann::json> Recorder::Peek(std::string_view channel) {
    ChannelTable& s = State();
    std::lock_guard lock(s.mutex);
    auto it = s.byName.find(channel);
    if (it == s.byName.end()) return {};
    return {it->second.begin(), it->second.end()};
}

void Recorder::Declare(std::string_view channel) {
    ChannelTable& s = State();
    std::lock_guard lock(s.mutex);
    if (s.byName.find(channel) == s.byName.end()) s.byName.emplace(std::string(channel), std::deque<nlohmann::json>{});
}

bool Recorder::Known(std::string_view channel) {
    ChannelTable& s = State();
    std::lock_guard lock(s.mutex);
    return s.byName.find(channel) != s.byName.end();
}

std::vector<std::string> Recorder::Channels() {
    ChannelTable& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> names;
    for (const auto& [name, entries] : s.byName) names.push_back(name);
    return names;
}

void Recorder::Clear() {
    ChannelTable& s = State();
    std::lock_guard lock(s.mutex);
    // Empties the queues but keeps the names, so declared channels survive.
    for (auto& [name, entries] : s.byName) entries.clear();
}

} // namespace rs
