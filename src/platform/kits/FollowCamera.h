#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace rs {

class Transform;

// Chases a target from behind and above: `distance` behind it along its heading (flattened, so
// a car pitching over a kerb does not swing the camera), `height` above, looking at the target
// plus `lookAtOffset` (world units, up is up). Position and heading ease in with exponential
// damping per second (frame-rate independent; 0 or less follows rigidly). Runs in LateUpdate,
// after the vehicle moved; disabling the component leaves the camera where it is.
class FollowCamera final : public Behaviour {
public:
    Ref<Transform> target;
    float distance = 6.0f;
    float height = 2.5f;
    float positionDamping = 6.0f;
    float rotationDamping = 4.0f;
    Vector3 lookAtOffset{0.0f, 1.0f, 0.0f};

    // Follows `newTarget` from now on; `snap` jumps straight behind it (a new level) instead of
    // swooping across the map.
    void SetTarget(Transform* newTarget, bool snap = true);
    void SnapToTarget();

    // Where the camera settles for the target's current pose.
    Vector3 DesiredPosition() const;

    void LateUpdate() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    float TargetYaw() const;
    void Place(const Vector3& position);

    float yaw_ = 0.0f;
    bool haveYaw_ = false;
};

} // namespace rs
