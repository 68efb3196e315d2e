/*
 * Keeps a typed in-memory copy of the settings beside a queue of changes to persist. Getters read
 * the copy alone; setters meet in Set, which updates copy and queue together, as the deletes also
 * do. Commit hands the whole queue to the subclass's Persist and clears it only on success.
 * Subclasses bring stored values in through LoadValue, which leaves the queue untouched.
 */
#include "platform/store/SettingsStore.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace rs {

const char* PrefTypeName(PrefType type) {
    switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
    }
    // Reached only by a value cast from outside the enum.
    return "unknown";
}

namespace {

// Floats compare by bits so that -0.0 replacing 0.0 is still written.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    // The type is part of the value: int 1 and float 1.0 differ, so changing the type is written.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        // As floats 0.0 and -0.0 are equal, but their bits are 0x00000000 and 0x80000000.
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

} // namespace

SettingsStore::~SettingsStore() = default;

const PrefValue* SettingsStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const PrefValue* v = Find(key);
    // get_if gives null on another type, so a missing key and a mistyped one both end in the
    // default; nothing is converted.
    const std::int32_t* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const PrefValue* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const PrefValue* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::optional<PrefType> SettingsStore::TypeOf(std::string_view key) const {
    const PrefValue* v = Find(key);
    if (!v) return std::nullopt;
    return TypeOfValue(*v);
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, PrefValue(std::in_place_type<std::int32_t>, value)); }

void SettingsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite turns a NaN into NULL, so it would read back as a missing key next session.
        Log::Warning("Settings: refusing to store NaN under '", key, "'; the key keeps its old value");
        return;
    }
    Set(key, PrefValue(std::in_place_type<float>, value));
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (value.size() > maxStringBytes) {
        // The key's own length is not checked until Set, so at most 200 bytes of it go into the
        // log.
        Log::Warning("Settings: refusing a string of ", value.size(), " bytes under '", key.substr(0, 200),
                     "' (limit ", maxStringBytes, "); the key keeps its old value");
        return;
    }
    Set(key, PrefValue(std::in_place_type<std::string>, value));
}

void SettingsStore::Set(std::string_view key, PrefValue value) {
    // A key of exactly 65536 bytes passes; 65537 is refused before the copy or the queue changes.
    if (key.size() > maxKeyBytes) {
        Log::Warning("Settings: refusing a key of ", key.size(), " bytes (limit ", maxKeyBytes, ")");
        return;
    }
    auto it = values.find(key);
    if (it != values.end()) {
        // The copy always equals storage plus the queue, so an unchanged value needs no write;
        // games that set a value every frame then cost nothing at commit.
        if (SameValue(it->second, value)) return;
        // Copied, not moved, because the queue below still needs the value.
        it->second = value;
    } else {
        values.emplace(std::string(key), value);
    }
    auto p = pending.writes.find(key);
    if (p != pending.writes.end()) {
        // Also replaces a queued delete: deleting a key and then setting it leaves just the set.
        p->second = std::move(value);
    } else {
        pending.writes.emplace(std::string(key), std::move(value));
    }
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    // An absent key has nothing to delete in storage, or its delete or a full wipe is already
    // queued.
    if (it == values.end()) return;
    values.erase(it);
    auto p = pending.writes.find(key);
    if (p != pending.writes.end()) {
        // The entry becomes a delete and is not erased. With 5 stored and 7 queued, erasing it
        // would leave the 5 to come back next session.
        p->second.reset();
    } else {
        pending.writes.emplace(std::string(key), std::nullopt);
    }
}

void SettingsStore::DeleteAll() {
    values.clear();
    // The wipe makes earlier writes pointless. Sets made after this queue up again and are applied
    // after the wipe.
    pending.writes.clear();
    pending.deleteAll = true;
}

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const auto& [key, value] : values) keys.push_back(key);
    // The hash map has no fixed order, so sorting makes the list repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool SettingsStore::Commit() {
    // With nothing queued, Persist is not called at all.
    if (pending.Empty()) return true;
    if (Persist(pending)) {
        if (failedCommits > 0) {
            Log::Info("Settings: saved again after ", failedCommits, " failed attempt(s)");
        }
        failedCommits = 0;
        // Clears the deleteAll flag along with the writes; left set, it would wipe the store again
        // at the next commit.
        pending = PendingChanges{};
        return true;
    }
    // Persist logged the cause; this says what it means, without flooding the log every frame.
    ++failedCommits;
    // Logs attempts 1, 100, 200 and so on of an unbroken run of failures; a success starts the
    // count again.
    if (failedCommits == 1 || failedCommits % 100 == 0) {
        Log::Error("Settings: commit failed (attempt ", failedCommits, "); ", PendingCount(),
                   " change(s) stay queued for the next commit");
    }
    return false;
}

void SettingsStore::LoadValue(std::string key, PrefValue value) {
    // Overwrites whatever the copy holds, so a subclass loading late must ask IsPending first to
    // keep this session's changes.
    values.insert_or_assign(std::move(key), std::move(value));
}

} // namespace rs
