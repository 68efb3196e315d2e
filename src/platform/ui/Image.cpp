/*
 * Settings written through the visitor's property setters are checked before they reach the
 * members: a bad radius becomes 0, and an unknown enum number is refused and the old value kept.
 * Code that assigns the public members directly bypasses these checks. The fill amount is private,
 * so SetFillAmount is its one gate for code and tools alike.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"

namespace rs {

void Image::SetFillAmount(float amount) {
    // This test has to come before the clamp: std::clamp would hand NaN back unchanged. 1.7
    // becomes 1, but infinity is refused rather than clamped.
    if (!std::isfinite(amount)) {
        Log::Warning("Image '", name(), "': fill amount ", amount, " ignored");
        return;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("spriteName", spriteName);
    v.Property("cornerRadius", [this] { return cornerRadius; }, [this](float r) {
        cornerRadius = std::isfinite(r) && r > 0.0f ? r : 0.0f;
    });
    // Through properties, so a tool cannot store a kind that does not exist.
    v.Property("type", [this] { return int(type); }, [this](int t) {
        if (t == int(ImageType::Simple) || t == int(ImageType::Filled)) type = ImageType(t);
        else Log::Warning("Image '", name(), "': no image type ", t);
    });
    v.Property("fillMethod", [this] { return int(fillMethod); }, [this](int m) {
        if (m >= int(FillMethod::Horizontal) && m <= int(FillMethod::Radial360)) fillMethod = FillMethod(m);
        else Log::Warning("Image '", name(), "': no fill method ", m);
    });
    v.Property("fillAmount", [this] { return fillAmount_; }, [this](float a) { SetFillAmount(a); });
}

void Image::ReflectState(FieldVisitor& v) {
    Graphic::ReflectState(v);
    v.ReadOnly("fill", fillAmount_);
    v.ReadOnly("color", color);
}

} // namespace rs
