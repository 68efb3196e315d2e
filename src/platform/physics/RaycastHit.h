#pragma once

#include "platform/core/Vector3.h"

namespace rs {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;   // the body's when there is one, else the collider's
};

} // namespace rs
