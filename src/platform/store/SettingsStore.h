#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace rs {

// The order matches the alternatives of PrefValue and the type tags written to disk.
enum class PrefType { Int, Float, String };

const char* PrefTypeName(PrefType type);

using PrefValue = std::variant<std::int32_t, float, std::string>;

inline PrefType TypeOfValue(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

// Lets the maps be searched with a string_view without building a std::string per read.
struct StringKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

template <class T>
using StringKeyMap = std::unordered_map<std::string, T, StringKeyHash, std::equal_to<>>;

// What has changed since the last successful commit. Writes to one key collapse into the newest,
// so the queue is bounded by the number of keys however long a commit keeps failing. Applying it
// twice gives the same result as applying it once, which makes a retry after a failure safe.
struct PendingChanges {
    bool deleteAll = false;                          // applied first: wipe everything stored
    StringKeyMap<std::optional<PrefValue>> writes;   // then: nullopt deletes the key, a value sets it

    bool Empty() const { return !deleteAll && writes.empty(); }
};

// The game's settings: typed values by key, read from an in-memory copy and written through a
// queue that a subclass persists on Commit(). Main thread only.
class SettingsStore {
public:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    virtual ~SettingsStore();

    // A key holding another type reads as absent: the caller's default comes back.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Setting a key with another type replaces it, type and all.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);   // NaN is refused: SQLite cannot keep it
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    std::optional<PrefType> TypeOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::vector<std::string> Keys() const;   // sorted, for tools

    // Bigger keys or strings are refused with a warning: SQLite would reject them at commit, and
    // one value that can never be saved must not hold every other change hostage in the queue.
    static constexpr std::size_t maxKeyBytes = 64 * 1024;
    static constexpr std::size_t maxStringBytes = 16 * 1024 * 1024;

    bool HasPendingWrites() const { return !pending.Empty(); }
    // Persists every pending change at once. On failure they stay queued for the next call.
    // Returns true when nothing is left pending.
    bool Commit();

protected:
    // Writes all of `changes` atomically; false leaves the stored data as it was before the call.
    virtual bool Persist(const PendingChanges& changes) = 0;

    // For subclasses filling the copy from storage: no write is queued.
    void LoadValue(std::string key, PrefValue value);
    // A key this session has written or deleted since the last commit (or everything, after a
    // DeleteAll): storage read late must not override it.
    bool IsPending(std::string_view key) const { return pending.deleteAll || pending.writes.contains(key); }
    std::size_t PendingCount() const { return pending.writes.size() + (pending.deleteAll ? 1 : 0); }

private:
    const PrefValue* Find(std::string_view key) const;
    void Set(std::string_view key, PrefValue value);

    StringKeyMap<PrefValue> values;
    PendingChanges pending;
    int failedCommits = 0;   // consecutive, so a full disk doesn't log an error every frame
};

} // namespace rs
