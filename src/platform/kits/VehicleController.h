#pragma once

#include <array>
#include <functional>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/kits/DriverCommand.h"
#include "platform/kits/VehicleSpec.h"

class btRigidBody;

namespace rs {

class GameObject;
class Rigidbody;
struct Collision;

// Drives a car: four wheels on raycast suspension under the Rigidbody (and colliders) of its
// object. The engine pulls hard from rest and fades toward the top speed; braking at a stand
// engages reverse; steering narrows with speed; an anti-roll bar, a low centre of mass and a
// righting torque keep it on its wheels over kerbs. With no input it rolls to a stop and holds,
// so a keyboard can park it. The wheel models (optional) are placed from the suspension and
// spun every frame; hiding them changes nothing in the physics.
class VehicleController final : public Behaviour {
public:
    VehicleController();
    ~VehicleController() override;

    VehicleSpec spec;
    // What the driver wants; read from DriverInput::Read() each step while useDriverInput is on.
    DriverCommand command;
    bool useDriverInput = false;

    Ref<GameObject> frontLeft, frontRight, rearLeft, rearRight;

    // Damage: while on, every new contact goes to onImpact (the mesh damage plugs in there).
    bool useDamage = false;
    std::function<void(const Collision&)> onImpact;
    std::function<void()> onRepair;
    void Repair();

    float speedKmh() const;         // speed along the road, never negative
    float forwardSpeed() const;     // m/s along the car's nose; negative when reversing
    bool reversing() const { return reversing_; }
    float nitroRemaining() const { return nitroLeft_; }
    bool nitroActive() const { return nitroOn_; }
    void RefillNitro() { nitroLeft_ = spec.nitroDuration; }
    int wheelsOnGround() const;
    // Applied spec changes (a new car loaded into the same object) rebuild the wheels.
    void ApplySpec();

    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    struct Chassis;
    bool EnsureChassis();
    void Teardown();
    void Drive(float dt);
    void Stabilise();
    void PlaceWheelModels();

    std::unique_ptr<Chassis> chassis_;
    VehicleSpec built_;          // sanitised spec the wheels were made from
    Ref<Rigidbody> body_;
    float steer_ = 0;            // current road-wheel angle, degrees
    float nitroLeft_ = 0;
    bool nitroOn_ = false;
    bool reversing_ = false;
    std::array<Quaternion, 4> modelRest_{};   // each model's rotation in the car's frame
};

} // namespace rs
