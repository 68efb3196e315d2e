/*
 * Holds the current language and answers text lookups by key. The first manager to wake becomes
 * the shared instance, survives scene loads and copies the text table into a map; a later one
 * hands over its dropdown and destroys itself. ChangeLanguage reads the dropdown and then tells
 * the listeners, whose next lookups use the new column.
 */
#include "game/localisation/LocalizationManager.h"

#include <algorithm>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Dropdown.h"

namespace rs {

void LocalizationManager::Awake() {
    if (instance && instance.get() != this) {
        // A scene loaded later brings its own chooser; the live manager keeps the language.
        if (dropdown) instance->AdoptDropdown(dropdown);
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());

    if (auto table = LocalizationData::Load(LocalizationData::assetName)) {
        localizationData = *table;
    } else {
        Log::Error("LocalizationManager: no text table '", LocalizationData::assetName,
                   "'; every label keeps its designed text");
    }
    for (const LocalizationItem& item : localizationData.localizationItems) {
        // try_emplace leaves an existing entry untouched, which is what keeps the first row of a
        // repeated key.
        if (!localData.try_emplace(item.key, item.values).second) {
            Log::Error("LocalizationManager: key '", item.key, "' is repeated in the text table; the first row is kept");
        }
    }
    // Set before the dropdown is adopted, because AdoptDropdown displays currentLanguage.
    currentLanguage = int(Languages::English);
    language = Languages::English;
    if (dropdown) AdoptDropdown(dropdown);
}

void LocalizationManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the live manager.
    if (instance.get() == this) instance = nullptr;
}

void LocalizationManager::AdoptDropdown(const Ref<Dropdown>& chooser) {
    dropdown = chooser;
    // Sets the shown option without raising the change event, as the language itself has not
    // changed.
    if (Dropdown* d = dropdown.get()) d->SetValueWithoutNotify(currentLanguage);
}

// Returns an empty string when the key is unknown or its row has no text for the current language.
// An unknown key is logged once and then remembered, so repeated lookups do not fill the log.
std::string LocalizationManager::GetLocalizedData(std::string_view key) {
    auto found = localData.find(key);
    if (found == localData.end()) {
        if (std::find(reportedMissing_.begin(), reportedMissing_.end(), key) == reportedMissing_.end()) {
            reportedMissing_.emplace_back(key);
            Log::Error("LocalizationManager: no text for key '", key, "'; the label keeps its designed text");
        }
        return {};
    }
    const std::vector<std::string>& values = found->second;
    // Rows may be shorter than the language list: three texts with column 4 selected give an empty
    // result, not a read past the end.
    if (currentLanguage < 0 || std::size_t(currentLanguage) >= values.size()) return {};
    return values[std::size_t(currentLanguage)];
}

void LocalizationManager::ChangeLanguage() {
    Dropdown* chooser = dropdown.get();
    if (!chooser) Log::Warning("LocalizationManager: ChangeLanguage without a dropdown; English is chosen");
    // Without a dropdown the value is 0, the English column. Option 2 selects Spanish for both
    // fields.
    const int v = chooser ? chooser->value() : 0;
    if (v >= 0 && v < languageCount) {
        language = Languages(v);
        currentLanguage = v;
    } else {
        // An option the table has no column for: the language reads English, the texts stay.
        language = Languages::English;
    }
    // Listeners are told on every call, even if the same language was picked again.
    onLanguageChange.Invoke();
}

void LocalizationManager::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("language", language);
    visitor.Field("dropdown", dropdown);
    // These two are computed state, offered for reading only.
    visitor.ReadOnly("localDataCount", int(localData.size()));
    visitor.ReadOnly("currentLanguage", currentLanguage);
}

} // namespace rs
