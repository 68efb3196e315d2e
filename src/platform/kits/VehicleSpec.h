#pragma once

namespace rs {

class FieldVisitor;

// The numbers that make one car feel different from another. Content loads them from data, so
// this stays a plain struct; Sanitized() turns nonsense into something drivable.
struct VehicleSpec {
    float mass = 1200.0f;              // kg
    float maxMotorTorque = 2400.0f;    // N·m at the driven wheels, all together
    float topSpeedKmh = 150.0f;
    float reverseTopSpeedKmh = 25.0f;
    float brakeForce = 9000.0f;        // N over all four wheels
    float handling = 0.5f;             // 0..1: more steering angle and more stability
    float maxSteerAngle = 30.0f;       // degrees at walking pace, before handling
    float highSpeedSteer = 0.35f;      // share of the steering angle left at top speed
    int driveWheels = 2;               // 0 front, 1 rear, 2 all four

    float wheelRadius = 0.34f;
    float wheelBase = 2.6f;            // front to rear axle; used when no wheel models are set
    float trackWidth = 1.6f;           // left to right wheel
    float wheelHeight = 0.45f;         // suspension mount above the object's origin

    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 35.0f;     // per unit of mass: sag = 9.81 / (4 * stiffness)
    float suspensionCompression = 3.0f;    // damping while compressing
    float suspensionRelaxation = 3.5f;     // damping while extending
    float suspensionTravel = 0.25f;        // metres
    float tyreGrip = 2.2f;
    float rollInfluence = 0.05f;           // 0 = side forces act at the centre of mass
    float antiRoll = 1.0f;                 // anti-roll bar strength, per kg
    float centerOfMassHeight = 0.15f;      // above the object's origin; low keeps it upright

    float nitroBoost = 1.6f;           // engine force factor while the nitro burns
    float nitroDuration = 3.0f;        // seconds of nitro in a full tank
    float nitroRecharge = 0.0f;        // seconds of nitro regained per second without it

    VehicleSpec Sanitized() const;
    void Reflect(FieldVisitor& visitor);
};

} // namespace rs
