/*
 * Adds a fading random offset to the object's local pose late in the frame and removes it early in
 * the next. Shake sets strength and time left, LateUpdate saves the clean pose and writes the
 * shaken one, and Restore puts the clean pose back. Restore has to run before a new base pose is
 * saved, or the jitter would build up.
 */
#include "platform/kits/CameraShake.h"

#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace rs {

// The seed is read only here, so changing the field later does not restart the sequence.
void CameraShake::Awake() { random_.Seed(seed); }

void CameraShake::Shake(float strength, float duration) {
    if (std::isnan(strength) || std::isnan(duration)) {
        Log::Warning("CameraShake: NaN shake ignored");
        return;
    }
    if (!(strength > 0.0f) || !(duration > 0.0f) || !std::isfinite(strength) || !std::isfinite(duration)) return;
    // Compares with the faded strength, not the starting one: a shake of 1 at half time counts as
    // 0.25, so a new 0.2 keeps 0.25 but takes over the duration.
    const float now = currentStrength();
    strength_ = strength > now ? strength : now;
    duration_ = remaining_ = duration;
}

// Only ends the fade; an offset already on the transform stays until the next Restore.
void CameraShake::Stop() {
    remaining_ = 0.0f;
    strength_ = 0.0f;
}

float CameraShake::currentStrength() const {
    if (!(remaining_ > 0.0f) || !(duration_ > 0.0f)) return 0.0f;
    // Squared fraction of time left: strength 1 with 0.25 of 0.5 seconds remaining gives 0.5 * 0.5
    // = 0.25.
    const float t = remaining_ / duration_;
    return strength_ * t * t;   // eases out: strong at the hit, gone smoothly
}

// Takes our offset back off, unless someone else placed the camera since (then theirs stands).
void CameraShake::Restore() {
    if (!applied_) return;
    applied_ = false;
    Transform* t = transform();
    if (t->localPosition() == shakenPosition_ && t->localRotation() == shakenRotation_) {
        t->SetLocalPosition(basePosition_);
        t->SetLocalRotation(baseRotation_);
    }
}

void CameraShake::Update() { Restore(); }

void CameraShake::LateUpdate() {
    // Does nothing if Update already restored; otherwise it keeps the old jitter out of the base
    // pose saved below.
    Restore();
    if (!shaking()) return;
    remaining_ -= Time::unscaledDeltaTime();
    const float s = currentStrength();
    if (!(s > 0.0f)) {
        Stop();
        return;
    }
    Transform* t = transform();
    basePosition_ = t->localPosition();
    baseRotation_ = t->localRotation();
    const float move = s * positionAmount;
    const float turn = s * rotationAmount;
    // Four draws per shaken frame in a fixed order; changing their number or order changes what a
    // given seed produces.
    const float dx = random_.Range(-1.0f, 1.0f), dy = random_.Range(-1.0f, 1.0f);
    const float pitch = random_.Range(-1.0f, 1.0f), yaw = random_.Range(-1.0f, 1.0f);
    // Sideways and up as the camera sees it.
    offset_ = baseRotation_ * Vector3(dx * move, dy * move, 0.0f);
    t->SetLocalPosition(basePosition_ + offset_);
    t->SetLocalRotation(baseRotation_ * Quaternion::Euler(pitch * turn, yaw * turn, 0.0f));
    // Read back from the transform, so Restore's equality test compares values that came through
    // the same getters.
    shakenPosition_ = t->localPosition();
    shakenRotation_ = t->localRotation();
    applied_ = true;
}

void CameraShake::OnDisable() {
    // The pose must be restored here, because Stop leaves it shaken.
    Restore();
    Stop();
}

void CameraShake::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("positionAmount", positionAmount);
    v.Field("rotationAmount", rotationAmount);
    v.Field("defaultDuration", defaultDuration);
    v.Field("seed", seed);
    v.ReadOnly("shaking", shaking());
}

} // namespace rs
