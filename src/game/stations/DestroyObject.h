#pragma once

#include "platform/core/Behaviour.h"

namespace rs {

// Removes its own object `time` seconds of game time after it starts (an effect that has
// played out, a toast prop).
class DestroyObject final : public Behaviour {
public:
    static constexpr float defaultTime = 3.0f;

    float time = defaultTime;

    void Start() override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
