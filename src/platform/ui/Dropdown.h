#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UIEvent.h"

namespace rs {

class Text;

// A choice among texts (the language chooser). `value` is the chosen option's index, always a
// valid one (0 when there are no options); onValueChanged fires only when it really changed.
// An optional caption label shows the chosen option's text.
class Dropdown final : public Behaviour {
public:
    UIEvent<int> onValueChanged;
    Ref<Text> captionText;
    bool interactable = true;

    const std::vector<std::string>& options() const { return options_; }
    void SetOptions(std::vector<std::string> options);
    void AddOptions(const std::vector<std::string>& options);
    void ClearOptions();

    int value() const { return value_; }
    void SetValue(int index) { Store(index, true); }
    void SetValueWithoutNotify(int index) { Store(index, false); }
    // Puts the chosen option's text on the caption.
    void RefreshShownValue();

    void Reflect(FieldVisitor& visitor) override;
    void ReflectState(FieldVisitor& visitor) override;

private:
    void Store(int index, bool notify);
    std::vector<std::string> options_;
    int value_ = 0;
};

} // namespace rs
