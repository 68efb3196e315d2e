#pragma once

#include "platform/core/Vector3.h"

namespace rs {

class Collider;

// One point where two bodies touch, seen from the body that receives the notification: the
// normal points from the other collider toward this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0;   // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

} // namespace rs
