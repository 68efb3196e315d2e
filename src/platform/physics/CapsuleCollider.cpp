/*
 * Builds a Bullet capsule from a radius, a height and an axis under the given scale, and passes
 * its fields to a visitor.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/FieldVisitor.h"

namespace rs {

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale, bool) const {
    // A direction outside 0 to 2 falls back to Y.
    const int axis = (direction >= 0 && direction <= 2) ? direction : 1;
    const float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
    // A capsule's cross-section is round, so the larger of the two scales across the axis sets the
    // radius.
    const float across = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z)
                                                                            : std::max(scale.x, scale.y);
    const float r = std::max(std::fabs(radius) * across, 0.001f);
    // A height shorter than the two caps is a sphere.
    const float cylinder = std::max(std::fabs(height) * along - 2.0f * r, 0.0f);
    // Bullet's height leaves out the caps: radius 0.5 and height 2 at scale 1 give a cylinder of
    // 1.
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

void CapsuleCollider::Reflect(FieldVisitor& visitor) {
    Collider::Reflect(visitor);
    visitor.Field("center", center);
    visitor.Field("radius", radius);
    visitor.Field("height", height);
    visitor.Field("direction", direction);
}

} // namespace rs
