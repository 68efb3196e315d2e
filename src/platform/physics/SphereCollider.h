/*
 * Supplies the base collider with a Bullet sphere, its centre and a key built from both fields.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace rs {

class SphereCollider final : public Collider {
public:
    Vector3 center;
    // The largest scale axis multiplies it: 0.5 under scale (1, 2, 3) builds radius 1.5; the sign
    // is dropped and 0.001 is the minimum.
    float radius = 0.5f;

    void Reflect(FieldVisitor& visitor) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool onBody) const override;
    Vector3 shapeCenter() const override { return center; }
    ShapeKey shapeKey() const override { return {radius, center.x, center.y, center.z}; }
};

} // namespace rs
