/*
 * Describes a box collider by its centre and size, from which the shape and its key are made.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace rs {

class BoxCollider final : public Collider {
public:
    Vector3 center;
    Vector3 size = Vector3::one();

    void Reflect(FieldVisitor& visitor) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool onBody) const override;
    Vector3 shapeCenter() const override { return center; }
    // Holds both fields, so changing either one changes the key.
    ShapeKey shapeKey() const override { return {size.x, size.y, size.z, center.x, center.y, center.z}; }
};

} // namespace rs
