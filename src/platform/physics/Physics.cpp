/*
 * Forwards static queries to whichever PhysicsWorld is current at the moment of the call, with a
 * fallback answer when there is none.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace rs {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      bool includeTriggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    // Without a world the result is false and `hit` is left as the caller had it.
    return w && w->Raycast(origin, direction, hit, maxDistance, includeTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            bool includeTriggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->RaycastAll(origin, direction, maxDistance, includeTriggers) : std::vector<RaycastHit>{};
}

Vector3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    // Before a world exists, callers get ordinary downward gravity, not zero.
    return w ? w->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

} // namespace rs
