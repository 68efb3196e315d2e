#pragma once

#include "platform/core/Behaviour.h"

namespace rs {

// Turns a pickup about its up axis and bobs it, so a coin reads as a coin from across the lot.
class CoinSpin final : public Behaviour {
public:
    float degreesPerSecond = 120.0f;
    float bobHeight = 0.15f;   // metres up and down
    float bobSpeed = 2.0f;     // radians per second

    void Start() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    float baseY_ = 0.0f;
    float phase_ = 0.0f;
};

} // namespace rs
