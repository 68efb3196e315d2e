#pragma once

#include <array>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/media/Bounds.h"
#include "platform/media/Ray.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/RaycastHit.h"

class btCollisionShape;
class btCollisionObject;

namespace rs {

class PhysicsWorld;
class Rigidbody;

// A shape that takes part in physics. Without a Rigidbody on its object or a parent it is
// static geometry; with one, it becomes part of that body (several colliders on child objects
// make one compound body). A trigger reports overlaps instead of pushing back. Disabling it,
// hiding its object or destroying it takes it out of the world and ends its overlaps with an
// exit notification.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger = false;

    // Sliding friction of a static shape against the bodies that touch it (Bullet multiplies
    // the two sides' values; a body's own is 0.5). 0 lets a car scraping a wall slide along it.
    float friction() const { return friction_; }
    // Clamped to 0..2; takes effect at once.
    void SetFriction(float friction);

    // The body this collider moves with; null for static geometry.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; empty (zero size at the object) while not in a world.
    Bounds bounds() const;
    // Casts against this collider only.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void Reflect(FieldVisitor& visitor) override;

protected:
    Collider();

    void OnEnable() override;
    void OnDisable() override;

    // The Bullet shape in the collider's own frame, `scale` (the object's lossy scale, made
    // positive) baked in; the centre offset is applied by the world. `onBody`: part of a moving
    // body, where only convex shapes work.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool onBody) const = 0;
    virtual Vector3 shapeCenter() const { return Vector3::zero(); }
    // Numbers that decide the shape, the centre included (in a body's compound it places the
    // shape); when they change, or the object's scale does, the shape is rebuilt before the next
    // step, in place, so overlaps carry on.
    using ShapeKey = std::array<float, 8>;
    virtual ShapeKey shapeKey() const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    PhysicsWorld* world_ = nullptr;       // set while registered
    bool bound_ = false;                  // has its Bullet shape and place
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;   // static geometry and triggers
    Rigidbody* body_ = nullptr;           // the body it is part of or rides on
    bool boundTrigger_ = false;
    ShapeKey boundKey_{};
    Vector3 boundScale_;
    Vector3 lastPosition_;
    Quaternion lastRotation_;
    PhysicsHandle handle_;
    float friction_ = 0.5f;
};

} // namespace rs
