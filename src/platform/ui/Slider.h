#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIEvent.h"

namespace rs {

// A value between minValue and maxValue (a volume, a loading bar). The value always stays in
// range and on whole numbers when asked; onValueChanged fires only when it really changed.
// The pointer sets it from the position across the widget, left = min, right = max.
class Slider final : public Behaviour, public PointerHandler {
public:
    UIEvent<float> onValueChanged;
    bool interactable = true;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    float value() const { return value_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Non-finite numbers are refused with a warning. A range given backwards is swapped.
    void SetValue(float value) { Store(value, true); }
    void SetValueWithoutNotify(float value) { Store(value, false); }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override { FollowPointer(e); }
    void OnDrag(const PointerEvent& e) override { FollowPointer(e); }

    void Reflect(FieldVisitor& visitor) override;
    void ReflectState(FieldVisitor& visitor) override;

private:
    void Store(float value, bool notify);
    void FollowPointer(const PointerEvent& e);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
};

} // namespace rs
