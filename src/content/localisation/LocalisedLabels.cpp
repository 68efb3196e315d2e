/*
 * Connects labels and a language drop-down to the run's one LocalizationManager.
 * EnsureLocalisation creates that manager only when none exists, so it can be called repeatedly.
 * LocaliseAll turns object paths into labels and passes each to Localise, which attaches a
 * LocalizedText component holding the key.
 */
#include "content/localisation/LocalisedLabels.h"

#include <string>

#include "content/data/LocalisationTable.h"
#include "game/localisation/LocalizationManager.h"
#include "game/localisation/LocalizedText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"

namespace rs {

void EnsureLocalisation() {
    ShippedLocalisation();
    if (LocalizationManager::instance) return;
    GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
}

void UseLanguageChooser(Dropdown* chooser) {
    EnsureLocalisation();
    if (!chooser) return;
    // The manager is looked up when a choice is made, not captured, so the listener holds no
    // pointer that could outlive it.
    chooser->onValueChanged.AddListener([](int) {
        if (LocalizationManager* manager = LocalizationManager::instance.get()) manager->ChangeLanguage();
    });
    if (LocalizationManager* manager = LocalizationManager::instance.get()) manager->AdoptDropdown(chooser);
}

void Localise(Text* label, std::string_view key) {
    if (!label) return;
    // Labels that wrap keep their own bestFit setting; the others are made to shrink.
    if (!label->wrap) label->bestFit = true;
    // Inside a build, so the label's first look-up already knows its key.
    BuildScope build;
    label->gameObject()->AddComponent<LocalizedText>()->key = std::string(key);
}

int LocaliseAll(Transform* root, std::span<const LabelKey> labels) {
    int missing = 0;
    for (const LabelKey& entry : labels) {
        // A null root makes every entry count as missing, each with its log line, instead of being
        // dereferenced.
        Transform* found = root ? root->Find(entry.path) : nullptr;
        Text* label = nullptr;
        if (found) label = found->GetComponent<Text>();
        if (found && !label) label = found->GetComponentInChildren<Text>(true);
        if (!label) {
            Log::Error("Localisation: no label at '", entry.path, "' under '", root ? root->gameObject()->name() : "",
                       "' for key '", entry.key, "'");
            ++missing;
            continue;
        }
        Localise(label, entry.key);
    }
    return missing;
}

} // namespace rs
