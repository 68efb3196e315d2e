#include "platform/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/FieldVisitor.h"

namespace rs {

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale, bool) const {
    // A sphere stays a sphere: the largest axis of the scale wins, as players would expect.
    const float k = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(std::fabs(radius) * k, 0.001f));
}

void SphereCollider::Reflect(FieldVisitor& visitor) {
    Collider::Reflect(visitor);
    visitor.Field("center", center);
    visitor.Field("radius", radius);
}

} // namespace rs
