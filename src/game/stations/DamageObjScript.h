#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

// The repair levels' debris: when its object is first shown it flings three loose parts forward
// into the car, so the car arrives dented. Plain forces for one physics step, so the light parts
// fly further than the heavy one.
class DamageObjScript final : public Behaviour {
public:
    Ref<Rigidbody> rb1, rb2, rb3;

    static constexpr float kFirstForce = 2500.0f;
    static constexpr float kOtherForce = 1000.0f;

    void Start() override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
