#include "platform/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/FieldVisitor.h"

namespace rs {

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale, bool) const {
    // Bullet keeps its margin inside the box; a flat box still needs some thickness for it.
    const auto half = [](float s, float k) { return std::max(std::fabs(s * k) * 0.5f, 0.005f); };
    auto shape = std::make_unique<btBoxShape>(btVector3(half(size.x, scale.x), half(size.y, scale.y), half(size.z, scale.z)));
    const float smallest = std::min({half(size.x, scale.x), half(size.y, scale.y), half(size.z, scale.z)});
    shape->setMargin(std::min(0.04f, smallest * 0.5f));
    return shape;
}

void BoxCollider::Reflect(FieldVisitor& visitor) {
    Collider::Reflect(visitor);
    visitor.Field("center", center);
    visitor.Field("size", size);
}

} // namespace rs
