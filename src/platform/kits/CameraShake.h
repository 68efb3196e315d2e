#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/Vector3.h"

namespace rs {

// Jolts its object (the camera) for a moment: a jitter of up to strength x positionAmount
// metres sideways and up, and strength x rotationAmount degrees of pitch and yaw, fading out
// over the duration (unscaled time, so a pause menu opened by the crash does not freeze it).
// The jitter goes on top of whatever pose the camera has this frame and is taken off again
// before the next frame's updates, so a follow camera never sees it and the camera never
// drifts. Put it after the follow camera on the object (LateUpdate runs in creation order).
// The jitter comes from its own seeded generator: the same seed shakes the same way.
class CameraShake final : public Behaviour {
public:
    float positionAmount = 0.25f;   // metres per unit of strength
    float rotationAmount = 2.0f;    // degrees per unit of strength
    float defaultDuration = 0.5f;
    uint32_t seed = 0x5ca1ab1e;

    // A new shake while one runs keeps the stronger of the two and starts the fade again.
    // Non-positive or non-finite strengths and durations are ignored (a warning for NaN).
    void Shake(float strength) { Shake(strength, defaultDuration); }
    void Shake(float strength, float duration);
    void Stop();

    bool shaking() const { return remaining_ > 0.0f; }
    // Current size of the jitter, 0 when still.
    float currentStrength() const;
    // The offset put on the pose in the latest LateUpdate (local space), zero when none.
    Vector3 appliedOffset() const { return applied_ ? offset_ : Vector3::zero(); }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void Restore();

    RandomSource random_;
    float strength_ = 0.0f;
    float duration_ = 0.0f;
    float remaining_ = 0.0f;
    bool applied_ = false;
    Vector3 basePosition_, shakenPosition_, offset_;
    Quaternion baseRotation_, shakenRotation_;
};

} // namespace rs
