/*
 * Gives game code static access to ray queries and gravity, so callers need not hold a
 * PhysicsWorld.
 */
#pragma once

#include <limits>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/media/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace rs {

// Queries against the running physics world (PhysicsWorld::Current()); without one they find
// nothing.
class Physics {
public:
    // As a default range this means "as far as the world casts"; PhysicsWorld cuts it to a finite
    // length.
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = infinity, bool includeTriggers = false);
    // Unpacks the ray and goes through the overload above, so both forms give the same answer.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = infinity, bool includeTriggers = false) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, includeTriggers);
    }
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = infinity, bool includeTriggers = false);
    static Vector3 gravity();
};

} // namespace rs
