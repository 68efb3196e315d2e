/*
 * Keeps a number within two limits and maps pointer positions onto it. Values pass through Store,
 * which clamps, rounds, compares and only then notifies; changing a limit or the whole-number mode
 * sends the current value through it again, so listeners hear when it is forced to move. Limits
 * given backwards stay stored that way and are ordered only inside Store, so the normalized value
 * still runs from minValue_ to maxValue_.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/UIRect.h"

namespace rs {

void Slider::Store(float v, bool notify) {
    if (!std::isfinite(v)) {
        Log::Warning("Slider '", name(), "': value ", v, " ignored");
        return;
    }
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) {
        // The nearest whole number still in range; a range holding none keeps the clamped value.
        float whole = std::round(v);
        // Rounding can leave the range. In 0.4 to 3, the value 0.4 rounds to 0 and is lifted to 1.
        // In 0.2 to 0.8, 0.5 rounds to 1, drops to 0, is out of range again and so stays 0.5.
        if (whole < lo) whole = std::ceil(lo);
        if (whole > hi) whole = std::floor(hi);
        if (whole >= lo && whole <= hi) v = whole;
    }
    if (v == value_) return;
    // Stored before the call, so a listener that reads the value sees the new one.
    value_ = v;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) return Log::Warning("Slider '", name(), "': min value ", v, " ignored");
    minValue_ = v;
    Store(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) return Log::Warning("Slider '", name(), "': max value ", v, " ignored");
    maxValue_ = v;
    Store(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Store(value_, true);
}

float Slider::normalizedValue() const {
    const float span = maxValue_ - minValue_;
    // A range of no width would divide by zero, so it reports 0.
    return span == 0.0f ? 0.0f : (value_ - minValue_) / span;
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) return Log::Warning("Slider '", name(), "': normalized value ", t, " ignored");
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::FollowPointer(const PointerEvent& e) {
    if (!interactable) return;
    UIRect* r = GetComponent<UIRect>();
    if (!r || r->screenRect().width <= 0) return;
    // A widget from x = 100 with width 200 turns pointer x = 150 into 0.25. A drag past the right
    // end, say 350, gives 1.25, which is clamped to 1.
    SetNormalizedValue((e.position.x - r->screenRect().x) / r->screenRect().width);
}

void Slider::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("interactable", interactable);
    v.Property("minValue", [this] { return minValue_; }, [this](float x) { SetMinValue(x); });
    v.Property("maxValue", [this] { return maxValue_; }, [this](float x) { SetMaxValue(x); });
    v.Property("wholeNumbers", [this] { return wholeNumbers_; }, [this](bool on) { SetWholeNumbers(on); });
    // The value comes after the limits and the whole-number mode, so a visitor that writes in this
    // order has it checked against the new range.
    v.Property("value", [this] { return value_; }, [this](float x) { SetValue(x); });
}

void Slider::ReflectState(FieldVisitor& v) {
    v.ReadOnly("value", value_);
    v.ReadOnly("shown", isActiveAndEnabled());
}

} // namespace rs
