#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace rs {

// Rides on the test car and counts what the physics told it: gates passed, things hit. Tools
// and tests read these through the inspector.
class DriveProbe final : public Behaviour {
public:
    static constexpr int counterLimit = 1 << 30;
    int triggerEnters = 0;
    int triggerExits = 0;
    std::string lastTrigger;
    int hits = 0;
    std::string lastHitTag;
    float lastImpactSpeed = 0;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
