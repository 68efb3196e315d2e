#include "platform/kits/VehicleController.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/kits/MeshDamage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/kits/DriverInput.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

namespace {

constexpr int wheelCount = 4;   // front left, front right, rear left, rear right

// Wheel rays see solid things only: never triggers, never the car itself.
class WheelRaycaster final : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld* world, const btCollisionObject* self) : world_(world), self_(self) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback final : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
            const btCollisionObject* self = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == self || !o->hasContactResponse()) return false;
                const auto* h = static_cast<const PhysicsHandle*>(o->getUserPointer());
                const auto* mine = static_cast<const PhysicsHandle*>(self->getUserPointer());
                return h && !(mine && mine->body && h->body == mine->body);
            }
        } cb(from, to);
        cb.self = self_;
        world_->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld* world_;
    const btCollisionObject* self_;
};

// Steps the Bullet vehicle only while its body is really in the simulation: a hidden, frozen or
// destroyed car must not be pushed by its wheels.
class VehicleAction final : public btActionInterface {
public:
    btRaycastVehicle* vehicle = nullptr;
    Ref<Rigidbody> body;
    void updateAction(btCollisionWorld* world, btScalar dt) override {
        Rigidbody* rb = body.get();
        if (!vehicle || !rb || !rb->isActiveAndEnabled() || rb->isKinematic()) return;
        vehicle->updateAction(world, dt);
    }
    void debugDraw(btIDebugDraw*) override {}
};

} // namespace

struct VehicleController::Chassis {
    PhysicsWorld* world = nullptr;
    btRigidBody* rigid = nullptr;
    std::unique_ptr<WheelRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    VehicleAction action;
    float comY = 0;
};

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() { Teardown(); }

void VehicleController::Awake() {
    built_ = spec.Sanitized();
    nitroLeft_ = built_.nitroDuration;
}

void VehicleController::OnEnable() { EnsureChassis(); }

void VehicleController::OnDisable() { Teardown(); }

void VehicleController::Teardown() {
    if (!chassis_) return;
    // The world may have gone first (shutdown); only a live one still holds our action.
    if (PhysicsWorld::Current() == chassis_->world && chassis_->world) chassis_->world->RemoveAction(&chassis_->action);
    chassis_.reset();
}

void VehicleController::ApplySpec() {
    built_ = spec.Sanitized();
    nitroLeft_ = std::min(nitroLeft_, built_.nitroDuration);
    Teardown();
    if (isActiveAndEnabled()) EnsureChassis();
}

bool VehicleController::EnsureChassis() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!body_) {
        body_ = GetComponent<Rigidbody>();
        if (!body_) {
            static bool warned = false;
            if (!warned) Log::Warning("VehicleController on '", name(), "' needs a Rigidbody on the same object");
            warned = true;
            return false;
        }
        body_->SetMass(built_.mass);
        body_->SetCenterOfMass(Vector3(0, built_.centerOfMassHeight, 0));
        body_->SetDrag(0.02f);
        body_->SetAngularDrag(0.5f);
    }
    if (!world) return false;
    btRigidBody* rigid = body_->bulletBody();
    if (!rigid) return false;
    if (chassis_ && chassis_->world == world && chassis_->rigid == rigid) return true;
    Teardown();

    chassis_ = std::make_unique<Chassis>();
    chassis_->world = world;
    chassis_->rigid = rigid;
    chassis_->comY = built_.centerOfMassHeight;
    chassis_->raycaster = std::make_unique<WheelRaycaster>(&world->bullet(), rigid);
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = built_.suspensionStiffness;
    tuning.m_suspensionCompression = built_.suspensionCompression;
    tuning.m_suspensionDamping = built_.suspensionRelaxation;
    tuning.m_maxSuspensionTravelCm = built_.suspensionTravel * 100.0f;
    tuning.m_frictionSlip = built_.tyreGrip;
    // Bullet's default cap is for toy cars; ours must carry a full car landing off a kerb.
    tuning.m_maxSuspensionForce = built_.mass * 9.81f * 8.0f;
    chassis_->vehicle = std::make_unique<btRaycastVehicle>(tuning, rigid, chassis_->raycaster.get());
    chassis_->vehicle->setCoordinateSystem(0, 1, 2);

    const Ref<GameObject> models[wheelCount] = {frontLeft, frontRight, rearLeft, rearRight};
    Transform* car = transform();
    const Quaternion carRot = car->rotation();
    const Quaternion invCar = Quaternion::Inverse(carRot);
    const Vector3 com(0, built_.centerOfMassHeight, 0);
    for (int i = 0; i < wheelCount; ++i) {
        const bool front = i < 2;
        const bool left = (i % 2) == 0;
        Vector3 mount(left ? -built_.trackWidth * 0.5f : built_.trackWidth * 0.5f, built_.wheelHeight,
                      front ? built_.wheelBase * 0.5f : -built_.wheelBase * 0.5f);
        modelRest_[std::size_t(i)] = Quaternion::identity();
        if (GameObject* model = models[i].get()) {
            // A wheel model marks where its wheel hangs at rest.
            const Vector3 centre = invCar * (model->transform()->position() - car->position());
            mount = centre + Vector3(0, built_.suspensionRestLength, 0);
            modelRest_[std::size_t(i)] = invCar * model->transform()->rotation();
        }
        btWheelInfo& w = chassis_->vehicle->addWheel(ToBt(mount - com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                     built_.suspensionRestLength, built_.wheelRadius, tuning, front);
        w.m_rollInfluence = built_.rollInfluence;
        // Bullet leaves a new wheel's ray results unset until the first step casts its ray; a
        // wheel placed before that (the first frame drawn, a car moved to its end pose) would hang
        // wherever that memory pointed. At rest, off the ground, until the ray says otherwise.
        w.m_raycastInfo.m_suspensionLength = built_.suspensionRestLength;
        w.m_raycastInfo.m_isInContact = false;
        w.m_raycastInfo.m_contactNormalWS = btVector3(0, 1, 0);
        w.m_raycastInfo.m_contactPointWS = btVector3(0, 0, 0);
        w.m_raycastInfo.m_groundObject = nullptr;
        w.m_clippedInvContactDotSuspension = 1;
        w.m_suspensionRelativeVelocity = 0;
        w.m_wheelsSuspensionForce = 0;
        w.m_skidInfo = 1;
    }
    chassis_->action.vehicle = chassis_->vehicle.get();
    chassis_->action.body = body_;
    world->AddAction(&chassis_->action);
    return true;
}

float VehicleController::forwardSpeed() const {
    Rigidbody* rb = body_.get();
    if (!rb) return 0;
    return Vector3::Dot(rb->velocity(), transform()->forward());
}

float VehicleController::speedKmh() const {
    Rigidbody* rb = body_.get();
    if (!rb) return 0;
    // Along the road only: Bullet's suspension leaves a gravity step of upward velocity on a
    // car at rest, which no speedometer should show.
    const Vector3 v = rb->velocity();
    const Vector3 up = transform()->up();
    return (v - up * Vector3::Dot(v, up)).magnitude() * 3.6f;
}

int VehicleController::wheelsOnGround() const {
    if (!chassis_) return 0;
    int n = 0;
    for (int i = 0; i < chassis_->vehicle->getNumWheels(); ++i) {
        if (chassis_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
    }
    return n;
}

void VehicleController::FixedUpdate() {
    if (!EnsureChassis()) return;
    if (body_->isKinematic()) return;
    Drive(Time::fixedDeltaTime());
    Stabilise();
}

void VehicleController::Drive(float dt) {
    if (useDriverInput) command = DriverInput::Read();
    const auto clean = [](float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; };
    const float throttle = clean(command.throttle, 0, 1);
    const float brake = clean(command.brake, 0, 1);
    const float steerInput = clean(command.steer, -1, 1);
    btRaycastVehicle& v = *chassis_->vehicle;

    const float vf = forwardSpeed();
    const float topSpeed = built_.topSpeedKmh / 3.6f;
    const float reverseTop = built_.reverseTopSpeedKmh / 3.6f;
    const float pull = built_.maxMotorTorque / built_.wheelRadius;   // N at the road

    // Nitro burns while asked for and the throttle is down.
    nitroOn_ = command.nitro && throttle > 0.01f && nitroLeft_ > 0;
    if (nitroOn_) {
        nitroLeft_ = std::max(0.0f, nitroLeft_ - dt);
    } else {
        nitroLeft_ = std::min(built_.nitroDuration, nitroLeft_ + built_.nitroRecharge * dt);
    }
    const float boost = nitroOn_ ? built_.nitroBoost : 1.0f;
    const float limit = nitroOn_ ? topSpeed * 1.25f : topSpeed;

    // The pull fades toward the top speed and is gone there.
    const auto curve = [](float speed, float top) {
        const float r = std::clamp(speed / top, 0.0f, 1.0f);
        return 1.0f - r * r;
    };
    float engine = 0;
    float braking = 0;
    const bool moving = std::fabs(vf) > 0.5f;
    if (throttle > 0.01f) {
        if (vf < -0.5f) {
            braking = throttle;   // rolling backwards: the pedal brakes first
        } else {
            engine = throttle * pull * boost * curve(std::max(vf, 0.0f), limit);
        }
    }
    if (brake > 0.01f) {
        if (vf > 0.5f) {
            braking = std::max(braking, brake);
        } else if (throttle <= 0.01f) {
            engine = -brake * pull * 0.6f * curve(std::max(-vf, 0.0f), reverseTop);
        }
    }
    reversing_ = engine < 0 || (vf < -0.5f && throttle <= 0.01f);
    const bool idle = throttle <= 0.01f && brake <= 0.01f;
    if (idle) {
        // Coasting slows gently; nearly stopped, the car holds still so it stays on its spot.
        braking = moving ? 0.12f : 1.0f;
    }

    const int driven = built_.driveWheels == 2 ? 4 : 2;
    const float perWheelBrake = built_.brakeForce / 4.0f * dt;   // Bullet brakes with an impulse
    for (int i = 0; i < wheelCount; ++i) {
        const bool front = i < 2;
        const bool isDriven = built_.driveWheels == 2 || (built_.driveWheels == 0) == front;
        v.applyEngineForce(isDriven ? engine / float(driven) : 0.0f, i);
        float b = braking * perWheelBrake;
        if (command.handbrake && !front) b = std::max(b, perWheelBrake * 1.5f);
        v.setBrake(b, i);
    }

    // Steering narrows with speed; the road wheels turn at a steady rate, so a tap on a key
    // gives a small correction rather than a jerk.
    const float fullLock = built_.maxSteerAngle * (0.8f + 0.4f * built_.handling);
    const float share = Mathf::Lerp(1.0f, built_.highSpeedSteer, std::clamp(std::fabs(vf) / topSpeed, 0.0f, 1.0f));
    const float target = steerInput * fullLock * share;
    const float rate = fullLock * 4.0f * dt;
    steer_ += std::clamp(target - steer_, -rate, rate);
    v.setSteeringValue(steer_ * Mathf::Deg2Rad, 0);
    v.setSteeringValue(steer_ * Mathf::Deg2Rad, 1);

    if (throttle > 0.01f || brake > 0.01f || std::fabs(steerInput) > 0.01f) body_->WakeUp();
}

void VehicleController::Stabilise() {
    btRaycastVehicle& v = *chassis_->vehicle;
    Rigidbody& rb = *body_;
    const float mass = built_.mass;
    // Anti-roll bars: the more compressed side of an axle is lifted, the other pulled down.
    const float k = built_.antiRoll * mass * 60.0f;
    for (int axle = 0; axle < 2; ++axle) {
        const btWheelInfo& l = v.getWheelInfo(axle * 2);
        const btWheelInfo& r = v.getWheelInfo(axle * 2 + 1);
        const float cl = l.m_raycastInfo.m_isInContact ? built_.suspensionRestLength - l.m_raycastInfo.m_suspensionLength : 0;
        const float cr = r.m_raycastInfo.m_isInContact ? built_.suspensionRestLength - r.m_raycastInfo.m_suspensionLength : 0;
        const float f = (cl - cr) * k;
        const Vector3 up = transform()->up();
        if (l.m_raycastInfo.m_isInContact) rb.AddForceAtPosition(up * f, FromBt(l.m_raycastInfo.m_hardPointWS));
        if (r.m_raycastInfo.m_isInContact) rb.AddForceAtPosition(up * -f, FromBt(r.m_raycastInfo.m_hardPointWS));
    }
    // A righting torque and roll/pitch damping: no kerb or bump should put it on its side.
    const Vector3 up = transform()->up();
    const float stability = (6.0f + 10.0f * built_.handling) * mass;
    Vector3 torque = Vector3::Cross(up, Vector3::up()) * stability;
    const Vector3 w = rb.angularVelocity();
    const Vector3 yaw = up * Vector3::Dot(w, up);
    torque = torque - (w - yaw) * (mass * 0.6f);
    rb.AddTorque(torque);
}

void VehicleController::Update() { PlaceWheelModels(); }

void VehicleController::PlaceWheelModels() {
    if (!chassis_) return;
    const Ref<GameObject> models[wheelCount] = {frontLeft, frontRight, rearLeft, rearRight};
    btRaycastVehicle& v = *chassis_->vehicle;
    for (int i = 0; i < wheelCount && i < v.getNumWheels(); ++i) {
        GameObject* model = models[i].get();
        if (!model || !model->activeInHierarchy()) continue;
        // Bullet's wheel placement also clears the ray results the next step's friction and our
        // anti-roll bars read; keep them.
        const btWheelInfo::RaycastInfo ray = v.getWheelInfo(i).m_raycastInfo;
        v.updateWheelTransform(i, true);
        v.getWheelInfo(i).m_raycastInfo = ray;
        const btTransform& t = v.getWheelInfo(i).m_worldTransform;
        model->transform()->SetPositionAndRotation(FromBt(t.getOrigin()),
                                                   FromBt(t.getRotation()) * modelRest_[std::size_t(i)]);
    }
}

void VehicleController::OnCollisionEnter(const Collision& collision) {
    if (!useDamage) return;
    if (onImpact) {
        onImpact(collision);
        return;
    }
    // Without a hook of its own the car dents its body where it was hit.
    if (collision.contacts.empty()) return;
    for (MeshDamage* damage : gameObject()->GetComponentsInChildren<MeshDamage>(true)) {
        damage->ApplyImpact(collision.contacts.front().point, collision.impactSpeed);
    }
}

void VehicleController::Repair() {
    if (onRepair) {
        onRepair();
        return;
    }
    for (MeshDamage* damage : gameObject()->GetComponentsInChildren<MeshDamage>(true)) damage->Repair();
}

void VehicleController::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("spec", spec);
    visitor.Field("useDriverInput", useDriverInput);
    visitor.Field("useDamage", useDamage);
    visitor.Field("frontLeft", frontLeft);
    visitor.Field("frontRight", frontRight);
    visitor.Field("rearLeft", rearLeft);
    visitor.Field("rearRight", rearRight);
    visitor.ReadOnly("speedKmh", speedKmh());
    visitor.ReadOnly("nitroRemaining", nitroLeft_);
}

} // namespace rs
