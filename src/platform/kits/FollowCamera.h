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
//
// With fitToTarget, SetTarget measures the target's meshes and sets distance, height and the
// look-at point from its size, so a shuttle bus takes the screen a hatchback does. The camera on
// the same object gets fieldOfView (vertical) narrowed where a wide screen would stretch the
// horizontal view past maxHorizontalFieldOfView: beyond that the edges of the picture bend.
class FollowCamera final : public Behaviour {
public:
    Ref<Transform> target;
    float distance = 6.0f;
    float height = 2.5f;
    float positionDamping = 6.0f;
    float rotationDamping = 4.0f;
    Vector3 lookAtOffset{0.0f, 1.0f, 0.0f};

    bool fitToTarget = false;
    // In radii of the target's bounding sphere (a hatchback's is about 2.4 m).
    float distancePerRadius = 2.9f;
    float heightPerRadius = 1.2f;
    // Of the target's height above its pivot.
    float lookAtHeightShare = 0.65f;
    // Degrees; 0 leaves the camera's own field of view alone.
    float fieldOfView = 0.0f;
    float maxHorizontalFieldOfView = 80.0f;

    // Sets distance, height and lookAtOffset from the target's meshes (nothing without meshes).
    void FitToTarget();
    // The vertical field of view for a screen of this aspect.
    float FieldOfViewFor(float aspect) const;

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
