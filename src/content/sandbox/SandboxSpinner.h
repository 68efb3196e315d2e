#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

namespace rs {

// Turns its object about an axis at a steady rate: the sandbox's proof that frames advance.
class SandboxSpinner final : public Behaviour {
public:
    float degreesPerSecond = 90;
    Vector3 axis = Vector3::up();

    void Update() override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
