/*
 * Turns an object about the world's vertical axis and bobs it around its starting height,
 * gathering frame time so that the motion can run in coarser steps than the frame rate.
 */
#include "content/models/CoinSpin.h"

#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rs {

void CoinSpin::Start() {
    // Update rebuilds the local y from this value at each step, so a height set by other code
    // after Start is overwritten.
    baseY_ = transform()->localPosition().y;
    // Neighbouring coins should not bob in step.
    const Vector3 p = transform()->position();
    phase_ = std::fmod(std::fabs(p.x * 0.37f + p.z * 0.61f), 6.2831853f);
}

void CoinSpin::Update() {
    pending_ += Time::deltaTime();
    // At 20 steps a second with frames of 0.016 seconds, three frames gather 0.048 and wait; the
    // fourth reaches 0.064 and moves by all of it, so the average speed is unchanged.
    if (stepsPerSecond > 0.0f && pending_ * stepsPerSecond < 1.0f) return;
    const float dt = pending_;
    pending_ = 0.0f;
    transform()->Rotate(Vector3(0.0f, degreesPerSecond * dt, 0.0f), Space::World);
    // Wrapped at a full turn so the phase stays small and keeps its float precision over a long
    // run.
    phase_ = std::fmod(phase_ + bobSpeed * dt, 6.2831853f);
    Vector3 local = transform()->localPosition();
    local.y = baseY_ + std::sin(phase_) * bobHeight;
    transform()->SetLocalPosition(local);
}

void CoinSpin::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("degreesPerSecond", degreesPerSecond);
    visitor.Field("bobHeight", bobHeight);
    visitor.Field("bobSpeed", bobSpeed);
    visitor.Field("stepsPerSecond", stepsPerSecond);
}

} // namespace rs
