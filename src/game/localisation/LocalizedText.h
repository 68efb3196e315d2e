#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rs {

class Text;

// Puts the text of `key` in the chosen language on the label of its object. It listens for
// language changes only while shown; a label shown again after a change catches up at once.
class LocalizedText final : public Behaviour {
public:
    std::string key;
    Ref<Text> m_text;
    int lastSavedLanguage = 0;

    void OnLanguageChange();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void Apply();
};

} // namespace rs
