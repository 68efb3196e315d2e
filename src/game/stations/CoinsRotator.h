#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace rs {

// A ring of coins: each direct child turns about its own up axis at 100 degrees per second.
// The children are collected once, at start.
class CoinsRotator final : public Behaviour {
public:
    static constexpr float degreesPerSecond = 100.0f;

    std::vector<Ref<Transform>> coins;

    void Start() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
