/*
 * Keeps the chosen index, the option list and the caption in step; index changes pass through
 * Store, which clamps, refreshes the caption and only then notifies, so listeners already see the
 * new state.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace rs {

void Dropdown::Store(int index, bool notify) {
    const int last = options_.empty() ? 0 : int(options_.size()) - 1;
    index = std::clamp(index, 0, last);
    if (index == value_) return;
    value_ = index;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // With value 4, a new list of three options clamps to 2 and notifies. If the index still fits,
    // Store returns early, so the refresh below is what shows the new text at that index.
    Store(value_, true);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() { SetOptions({}); }

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    // With no options the index is 0, which fails 0 < 0, and the caption is cleared.
    caption->SetText(value_ < int(options_.size()) ? std::string_view(options_[std::size_t(value_)]) : std::string_view());
}

void Dropdown::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("interactable", interactable);
    v.Field("captionText", captionText);
    v.ReadOnly("options", options_);
    v.Property("value", [this] { return value_; }, [this](int i) { SetValue(i); });
}

void Dropdown::ReflectState(FieldVisitor& v) {
    v.ReadOnly("value", value_);
    v.ReadOnly("shown", isActiveAndEnabled());
}

} // namespace rs
