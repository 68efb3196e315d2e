#pragma once

#include "platform/physics/Collider.h"

namespace rs {

// A capsule along one local axis: 0 = X, 1 = Y, 2 = Z. `height` is end to end, caps included.
class CapsuleCollider final : public Collider {
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    void Reflect(FieldVisitor& visitor) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool onBody) const override;
    Vector3 shapeCenter() const override { return center; }
    ShapeKey shapeKey() const override { return {radius, height, float(direction), center.x, center.y, center.z}; }
};

} // namespace rs
