#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/PhysicsHandle.h"

class btRigidBody;
class btCompoundShape;

namespace rs {

class Collider;
class PhysicsWorld;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Flags for Rigidbody::SetConstraints; combine with |.
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 2;
constexpr int FreezePositionY = 4;
constexpr int FreezePositionZ = 8;
constexpr int FreezeRotationX = 16;
constexpr int FreezeRotationY = 32;
constexpr int FreezeRotationZ = 64;
constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr int FreezeAll = FreezePosition | FreezeRotation;
} // namespace RigidbodyConstraints

// A body moved by physics. Its colliders are those on its object and on children without a
// body of their own. A kinematic body follows its transform (game code moves it) and pushes
// dynamic bodies without being pushed; its velocity stays readable and settable, so a game can
// freeze a body, keep what it was doing, and hand that velocity back when it thaws.
// Angular velocities are in radians per second.
class Rigidbody final : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    // In the body's local frame; moved by game code (a low centre keeps a car on its wheels).
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vector3& local);
    Vector3 worldCenterOfMass() const;
    int constraints() const { return constraints_; }
    void SetConstraints(int flags);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // Velocity of a world point carried by the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // Moves the body's object; a kinematic body gets there over the next step, sweeping what is
    // in the way, a dynamic one is placed there keeping its velocity.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // The Bullet body (built on demand); null while the body is not in a physics world.
    btRigidBody* bulletBody();

    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    void ApplyMassProps();
    void ApplyDamping();
    void ApplyFactors();
    bool live() const;   // in a world with its Bullet body

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    Vector3 centerOfMass_;
    int constraints_ = RigidbodyConstraints::None;
    // Kept while kinematic or out of the world; the Bullet body's own while dynamic.
    Vector3 velocity_;
    Vector3 angularVelocity_;

    PhysicsWorld* world_ = nullptr;
    bool inWorld_ = false;
    bool compoundDirty_ = true;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> children_;
    PhysicsHandle handle_;
    Vector3 lastPosition_;
    Quaternion lastRotation_;
    Vector3 preStepVelocity_;
    Vector3 comOffset_;   // centre of mass from the object's origin, world units, body frame
};

} // namespace rs
