#include "game/localisation/LocalizedText.h"

#include "game/localisation/LocalizationManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace rs {

void LocalizedText::Awake() {
    m_text = GetComponent<Text>();
    if (!m_text) Log::Warning("LocalizedText '", key, "' on '", name(), "' has no Text to drive");
    if (!LocalizationManager::instance) {
        Log::Warning("LocalizedText '", key, "' on '", name(), "' was made before the LocalizationManager");
        return;
    }
    Apply();
}

void LocalizedText::OnEnable() {
    LocalizationManager::onLanguageChange.Add<&LocalizedText::OnLanguageChange>(this);
    LocalizationManager* manager = LocalizationManager::instance.get();
    if (manager && lastSavedLanguage != manager->currentLanguage) OnLanguageChange();
}

void LocalizedText::OnDisable() { LocalizationManager::onLanguageChange.Remove<&LocalizedText::OnLanguageChange>(this); }

void LocalizedText::OnLanguageChange() {
    if (!LocalizationManager::instance) return;
    Apply();
}

void LocalizedText::Apply() {
    LocalizationManager* manager = LocalizationManager::instance.get();
    const std::string text = manager->GetLocalizedData(key);
    // An empty entry leaves the label as it was designed.
    if (!text.empty() && m_text) m_text->SetText(text);
    // Remembering the column every time, not only at creation, keeps a label hidden through a
    // change and back from catching up to a language that is no longer chosen.
    lastSavedLanguage = manager->currentLanguage;
}

void LocalizedText::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("key", key);
    visitor.Field("m_text", m_text);
    visitor.ReadOnly("lastSavedLanguage", lastSavedLanguage);
}

} // namespace rs
