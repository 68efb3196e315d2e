/*
 * Gives game code static access to one current settings store. Each call asks Current again, so a
 * change made with Use takes effect from the next call. Values are not carried over between
 * stores.
 */
#include "platform/store/Prefs.h"

#include "platform/store/MemorySettingsStore.h"

namespace rs {

namespace {

// Not owned: Use(nullptr) must come before the installed store is destroyed, or later calls follow
// a dangling pointer.
SettingsStore* installed = nullptr;

SettingsStore& BuiltIn() {
    // Built on first use and kept until the process exits, so its values reappear whenever the
    // installed store is removed.
    static MemorySettingsStore store;
    return store;
}

} // namespace

void Prefs::Use(SettingsStore* store) { installed = store; }
SettingsStore& Prefs::Current() { return installed ? *installed : BuiltIn(); }

int Prefs::GetInt(std::string_view key, int defaultValue) { return Current().GetInt(key, defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Current().GetFloat(key, defaultValue); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
bool Prefs::HasKey(std::string_view key) { return Current().HasKey(key); }
std::optional<PrefType> Prefs::TypeOf(std::string_view key) { return Current().TypeOf(key); }
void Prefs::DeleteKey(std::string_view key) { Current().DeleteKey(key); }
void Prefs::DeleteAll() { Current().DeleteAll(); }
std::vector<std::string> Prefs::Keys() { return Current().Keys(); }
bool Prefs::HasPendingWrites() { return Current().HasPendingWrites(); }
bool Prefs::Commit() { return Current().Commit(); }

} // namespace rs
