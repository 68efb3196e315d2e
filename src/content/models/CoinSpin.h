#pragma once

#include "platform/core/Behaviour.h"

namespace rs {

// Turns a pickup about its up axis and bobs it, so a coin reads as a coin from across the lot.
class CoinSpin final : public Behaviour {
public:
    float degreesPerSecond = 120.0f;
    float bobHeight = 0.15f;   // metres up and down
    float bobSpeed = 2.0f;     // radians per second
    // 0: moves every frame. Otherwise moves at most this many times a second, by the time gone since:
    // a slow turn in steps too small to see, and the frames between show a still world (drawn
    // once and copied).
    float stepsPerSecond = 0.0f;

    void Start() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    float baseY_ = 0.0f;
    float phase_ = 0.0f;
    float pending_ = 0.0f;   // seconds not yet turned through
};

} // namespace rs
