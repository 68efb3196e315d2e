/*
 * Slides a hand sideways from its resting position and back along a cosine curve, on unscaled time
 * so that a changed time scale does not affect it.
 */
#include "content/hud/SwipeHint.h"

#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/ui/UIRect.h"

namespace rs {

void SwipeHint::OnEnable() {
    elapsed_ = 0.0f;
    // The resting x is taken only once. Read again on a later enable, it could be a point in
    // mid-swipe, and the hand would drift.
    if (UIRect* r = hand.get(); r && !haveStart_) {
        startX_ = r->anchoredPosition.x;
        haveStart_ = true;
    }
}

void SwipeHint::Update() {
    UIRect* r = hand.get();
    if (!r) return;
    elapsed_ += Time::unscaledDeltaTime();
    // The floor keeps a zero or negative period out of the division below.
    const float cycle = period > 0.1f ? period : 0.1f;
    // Out and back, easing at both ends like a finger.
    const float phase = 0.5f - 0.5f * std::cos(elapsed_ / cycle * 2.0f * Mathf::PI);
    // With a reach of 120 and a period of 1.6, the hand is 120 units out after 0.8 seconds and
    // back at its start after 1.6.
    r->anchoredPosition.x = startX_ + phase * reach;
}

void SwipeHint::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("hand", hand);
    v.Field("reach", reach);
    v.Field("period", period);
}

} // namespace rs
