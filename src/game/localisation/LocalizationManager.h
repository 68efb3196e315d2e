#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/localisation/Languages.h"
#include "game/localisation/LocalizationData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace rs {

class Dropdown;

// Looks texts up in the chosen language and tells every localised label when it changes. One
// lives for the whole run so the gameplay screens follow the choice made at home; the choice is
// never stored, so every run starts in English. A manager brought in by a later scene hands its
// language chooser to the live one and removes itself.
class LocalizationManager final : public Behaviour {
public:
    Languages language = Languages::English;
    Ref<Dropdown> dropdown;
    std::map<std::string, std::vector<std::string>, std::less<>> localData;
    static inline Event<> onLanguageChange;
    static inline Ref<LocalizationManager> instance;
    LocalizationData localizationData;
    int currentLanguage = 0;

    // The text of `key` in the current language; empty (with one error line per key) when the
    // table has no such key, empty when that language's entry is empty.
    std::string GetLocalizedData(std::string_view key);
    // The chooser's change action: its option index is the language.
    void ChangeLanguage();
    // Hooks a scene's chooser to this manager and shows the language in use on it.
    void AdoptDropdown(const Ref<Dropdown>& chooser);

    void Awake() override;
    void OnDestroy() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    std::vector<std::string> reportedMissing_;
};

} // namespace rs
