#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace rs {

// The tyre lift's saddle posts under the parked car's sills. While the player's vehicle stands
// over the lift, each post reaches up to the vehicle's wheel hubs, so the car rests on the lift
// arms once its wheels are off, whatever its size; with no vehicle over it they sink onto the
// arms. A post is a unit-high box standing on its origin; only its height scale changes.
class LiftSaddles final : public Behaviour {
public:
    std::vector<Ref<Transform>> saddles;
    float reach = 1.5f;        // how far from the lift's centre (across the ground) the car may stand
    float restHeight = 0.05f;  // a post's height with no car on the lift

    void LateUpdate() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    float HubHeight() const;   // the parked car's mean wheel-hub height above the ground, or -1
};

} // namespace rs
