#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace rs {

// Marks the fuel bay and holds its attendant. The fuelling itself is the player vehicle's
// sequence, which drives the level's worker; this only waits a frame when it starts.
class FuelStationHandler final : public Behaviour {
public:
    Ref<GameObject> worker;

    void Start() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    Routine StartSequence();
};

} // namespace rs
