#pragma once

#include <vector>

#include "platform/core/Vector3.h"
#include "platform/physics/ContactPoint.h"

namespace rs {

class Collider;
class GameObject;
class Rigidbody;

// What OnCollisionEnter/Exit tells a behaviour about the other side of a contact. The pointers
// are valid for the duration of the call; keep a Ref to hold on to anything longer.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    GameObject* gameObject = nullptr;    // the other body's object (the collider's own when static)
    Rigidbody* rigidbody = nullptr;      // the other body; null for static geometry
    Collider* thisCollider = nullptr;
    std::vector<ContactPoint> contacts;  // empty on exit
    Vector3 relativeVelocity;            // other's velocity minus ours, just before the touch
    float impactSpeed = 0;               // relativeVelocity along the contact normal
};

} // namespace rs
