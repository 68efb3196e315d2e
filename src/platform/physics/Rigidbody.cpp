/*
 * Holds a body's physical settings and forwards them to its Bullet body, which exists only while a
 * PhysicsWorld has it built. Setters store the value first and touch Bullet when there is a body
 * to touch, so settings made earlier are kept. Velocities have two homes: Bullet's while the body
 * is live and dynamic, the members otherwise. Changes Bullet cannot take in place go back through
 * the world, either at once by Readd or later by marking it dirty.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace rs {

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Drag as game developers know it, v *= 1 / (1 + dt * drag) per step, in Bullet's damping terms.
float DampingFor(float drag) {
    // Bullet scales velocity by (1 - damping)^dt, so this solves for the damping that yields 1 /
    // (1 + dt * drag). With drag 1 and dt 0.02, 1.02^-50 is about 0.37, giving 0.63; over one step
    // 0.37^0.02 is again 1 / 1.02. The negated test also sends NaN to zero.
    if (!(drag > 0)) return 0.0f;
    const float dt = Time::fixedDeltaTime();
    const float d = 1.0f - std::pow(1.0f + dt * drag, -1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

} // namespace

// Defined here because the unique_ptr members need the complete Bullet types, which the header
// only forward declares.
Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // The world keeps raw pointers to its bodies, so one destroyed while registered must leave
    // first.
    if (world_) world_->Unregister(this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->Register(this);
    } else {
        // Static, so one warning serves all bodies.
        static bool warned = false;
        if (!warned) Log::Warning("A rigidbody was enabled with no physics world running; it will not move");
        warned = true;
    }
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(this);
}

bool Rigidbody::live() const { return world_ && inWorld_ && body_; }

btRigidBody* Rigidbody::bulletBody() {
    if (world_) world_->EnsureBuilt();
    return live() ? body_.get() : nullptr;
}

void Rigidbody::ApplyMassProps() {
    if (!body_) return;
    if (kinematic_) {
        // Zero mass is Bullet's way of saying that nothing can push a body.
        body_->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (compound_ && compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(mass_, inertia);
        // No shape (or a flat one) would give a body that never turns; a half-metre ball will do.
        const float fallback = 0.4f * mass_ * 0.25f;
        // Checked per axis, so one flat direction does not discard the good values of the others.
        // Mass 10 gives a fallback of 0.4 * 10 * 0.25 = 1.
        for (int i = 0; i < 3; ++i) {
            if (!(inertia[i] > 1e-6f)) inertia[i] = fallback;
        }
        body_->setMassProps(mass_, inertia);
    }
    // The world-space inverse inertia is cached by Bullet and has to follow the new local values.
    body_->updateInertiaTensor();
}

void Rigidbody::ApplyDamping() {
    if (body_) body_->setDamping(DampingFor(drag_), DampingFor(angularDrag_));
}

void Rigidbody::ApplyFactors() {
    if (!body_) return;
    using namespace RigidbodyConstraints;
    // A factor of 0 cancels motion along or about that world axis, 1 leaves it free.
    const auto f = [&](int flag) { return (constraints_ & flag) ? 0.0f : 1.0f; };
    body_->setLinearFactor(btVector3(f(FreezePositionX), f(FreezePositionY), f(FreezePositionZ)));
    body_->setAngularFactor(btVector3(f(FreezeRotationX), f(FreezeRotationY), f(FreezeRotationZ)));
}

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody '", name(), "': mass must be a positive number, keeping ", mass_);
        return;
    }
    mass_ = mass;
    if (body_) ApplyMassProps();
}

void Rigidbody::SetDrag(float drag) {
    // Negative and non-finite drag both become zero.
    drag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
    ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
    ApplyDamping();
}

void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    if (live()) world_->Readd(this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    // Must run before the flag flips and the body is re-added: from then on the members are what
    // velocity() reports and what thawing restores.
    if (live() && !kinematic_) {
        velocity_ = FromBt(body_->getLinearVelocity());
        angularVelocity_ = FromBt(body_->getAngularVelocity());
    }
    kinematic_ = kinematic;
    if (!live()) return;
    world_->Readd(this);
    // Hands back the stored velocities, including anything SetVelocity wrote during the freeze.
    if (!kinematic_) {
        body_->setLinearVelocity(ToBt(velocity_));
        body_->setAngularVelocity(ToBt(angularVelocity_));
        body_->activate(true);
    }
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    if (!Finite(local)) return;
    centerOfMass_ = local;
    // Bullet is not changed here; the flag and MarkDirty leave the work to the world's next build.
    compoundDirty_ = true;
    if (world_) world_->MarkDirty();
}

Vector3 Rigidbody::worldCenterOfMass() const { return transform()->TransformPoint(centerOfMass_); }

void Rigidbody::SetConstraints(int flags) {
    // Bits outside FreezeAll are dropped: 1 | 2 is stored as 2.
    constraints_ = flags & RigidbodyConstraints::FreezeAll;
    ApplyFactors();
}

Vector3 Rigidbody::velocity() const {
    if (live() && !kinematic_) return FromBt(body_->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!Finite(v)) return;
    velocity_ = v;
    if (live() && !kinematic_) {
        body_->setLinearVelocity(ToBt(v));
        // Setting zero does not wake a sleeping body.
        if (v.sqrMagnitude() > 0) body_->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (live() && !kinematic_) return FromBt(body_->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!Finite(w)) return;
    angularVelocity_ = w;
    if (live() && !kinematic_) {
        body_->setAngularVelocity(ToBt(w));
        if (w.sqrMagnitude() > 0) body_->activate(true);
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (live() && !kinematic_) {
        // Despite its name, the Bullet call wants an offset from the centre of mass in world axes.
        return FromBt(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
    }
    // Same sum from the stored values: spin (0, 2, 0) at an offset of (3, 0, 0) adds (0, 0, -6).
    return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // bulletBody() rather than live(), so a body enabled since the last step is built in time to
    // receive the force.
    if (!Finite(force) || !bulletBody() || kinematic_) return;
    const btVector3 f = ToBt(force);
    // Force and Acceleration accumulate until the step; the other two change velocity now. For
    // mass 2, input 10 and a 0.02 s step, the gains are 0.1 for Force, 0.2 for Acceleration, 5 for
    // Impulse and 10 for VelocityChange. Multiplying by mass cancels Bullet's division, and
    // setLinearVelocity ignores the frozen axes, hence the explicit factor.
    switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(f); break;
    case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor()); break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(transform()->TransformDirection(force), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (!Finite(force) || !Finite(worldPoint) || !bulletBody() || kinematic_) return;
    const btVector3 rel = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: body_->applyForce(ToBt(force), rel); break;
    case ForceMode::Acceleration: body_->applyForce(ToBt(force) * mass_, rel); break;
    case ForceMode::Impulse: body_->applyImpulse(ToBt(force), rel); break;
    // Scaled by mass so the centre gains exactly the given velocity, while the offset still adds
    // spin.
    case ForceMode::VelocityChange: body_->applyImpulse(ToBt(force) * mass_, rel); break;
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Finite(torque) || !bulletBody() || kinematic_) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force: body_->applyTorque(t); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
        body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
        break;
    case ForceMode::Acceleration:
        // Bypasses the inertia tensor and applies one step's worth immediately: 5 adds 0.1 rad/s
        // at 0.02 s.
        body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor() * Time::fixedDeltaTime());
        break;
    }
    body_->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform()->TransformDirection(torque), mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
    // Only the transform is written; the world carries the pose to Bullet when it syncs.
    if (Finite(position)) transform()->SetPosition(position);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) { transform()->SetRotation(rotation); }

void Rigidbody::Sleep() {
    if (!live() || kinematic_) return;
    // Cleared first, or the old motion would resume on waking.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // The forced variant also overrides states that setActivationState would keep.
    body_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (live() && !kinematic_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const { return live() && !kinematic_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    // Writes go through the setters, so reflected values get the same checks and reach Bullet as
    // calls from code do.
    visitor.Property("mass", [this] { return mass_; }, [this](float v) { SetMass(v); });
    visitor.Property("drag", [this] { return drag_; }, [this](float v) { SetDrag(v); });
    visitor.Property("angularDrag", [this] { return angularDrag_; }, [this](float v) { SetAngularDrag(v); });
    visitor.Property("useGravity", [this] { return useGravity_; }, [this](bool v) { SetUseGravity(v); });
    visitor.Property("isKinematic", [this] { return kinematic_; }, [this](bool v) { SetKinematic(v); });
    visitor.Property("centerOfMass", [this] { return centerOfMass_; }, [this](Vector3 v) { SetCenterOfMass(v); });
    visitor.Property("constraints", [this] { return constraints_; }, [this](int v) { SetConstraints(v); });
    visitor.Property("velocity", [this] { return velocity(); }, [this](Vector3 v) { SetVelocity(v); });
    visitor.Property("angularVelocity", [this] { return angularVelocity(); }, [this](Vector3 v) { SetAngularVelocity(v); });
}

} // namespace rs
