/*
 * Brings the numbers of a car into drivable ranges and exposes them by name to a visitor. Reflect
 * hands the raw fields over without any limits, so values set through it can be nonsense until
 * Sanitized is called. Sanitized leaves its own object alone and returns a corrected copy, logging
 * a warning for each value it changes. A new field needs a line in both methods.
 */
#include "platform/kits/VehicleSpec.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"

namespace rs {

namespace {

// Two kinds of bad value get different repairs: NaN and infinity take the fallback, while a finite
// value moves to the nearest bound. A mass of 20 becomes 50, but a NaN mass becomes the default
// 1200. The finite test has to come first, since NaN compares false with both bounds and would
// pass as in range.
void Clamp(float& v, float lo, float hi, float fallback, const char* name) {
    if (!std::isfinite(v)) {
        Log::Warning("Vehicle spec: ", name, " is not a number, using ", fallback);
        v = fallback;
    } else if (v < lo || v > hi) {
        const float fixed = std::clamp(v, lo, hi);
        Log::Warning("Vehicle spec: ", name, " ", v, " is out of range, using ", fixed);
        v = fixed;
    }
}

} // namespace

VehicleSpec VehicleSpec::Sanitized() const {
    VehicleSpec s = *this;
    // A default-constructed spec supplies the fallbacks, so the defaults live only in the struct's
    // declaration.
    const VehicleSpec d;
    Clamp(s.mass, 50, 50000, d.mass, "mass");
    Clamp(s.maxMotorTorque, 0, 100000, d.maxMotorTorque, "maxMotorTorque");
    Clamp(s.topSpeedKmh, 1, 500, d.topSpeedKmh, "topSpeedKmh");
    Clamp(s.reverseTopSpeedKmh, 1, 200, d.reverseTopSpeedKmh, "reverseTopSpeedKmh");
    Clamp(s.brakeForce, 0, 500000, d.brakeForce, "brakeForce");
    Clamp(s.handling, 0, 1, d.handling, "handling");
    Clamp(s.maxSteerAngle, 1, 60, d.maxSteerAngle, "maxSteerAngle");
    Clamp(s.highSpeedSteer, 0.05f, 1, d.highSpeedSteer, "highSpeedSteer");
    // A selector has no meaningful nearest value, so anything unknown becomes 2 instead of being
    // clamped: -1 does not turn into front drive.
    if (s.driveWheels < 0 || s.driveWheels > 2) {
        Log::Warning("Vehicle spec: driveWheels ", s.driveWheels, " is not 0, 1 or 2, using all four");
        s.driveWheels = 2;
    }
    Clamp(s.wheelRadius, 0.05f, 3, d.wheelRadius, "wheelRadius");
    Clamp(s.wheelBase, 0.3f, 20, d.wheelBase, "wheelBase");
    Clamp(s.trackWidth, 0.3f, 10, d.trackWidth, "trackWidth");
    Clamp(s.wheelHeight, -5, 5, d.wheelHeight, "wheelHeight");
    Clamp(s.suspensionRestLength, 0.01f, 3, d.suspensionRestLength, "suspensionRestLength");
    // The floor of 1 keeps the sag, 9.81 / (4 * stiffness), finite: about 2.45 m at 1 against 0.07
    // m at the default 35.
    Clamp(s.suspensionStiffness, 1, 1000, d.suspensionStiffness, "suspensionStiffness");
    Clamp(s.suspensionCompression, 0, 100, d.suspensionCompression, "suspensionCompression");
    Clamp(s.suspensionRelaxation, 0, 100, d.suspensionRelaxation, "suspensionRelaxation");
    Clamp(s.suspensionTravel, 0.01f, 3, d.suspensionTravel, "suspensionTravel");
    Clamp(s.tyreGrip, 0.1f, 20, d.tyreGrip, "tyreGrip");
    Clamp(s.rollInfluence, 0, 1, d.rollInfluence, "rollInfluence");
    Clamp(s.antiRoll, 0, 100, d.antiRoll, "antiRoll");
    Clamp(s.centerOfMassHeight, -5, 5, d.centerOfMassHeight, "centerOfMassHeight");
    // A floor of 1 means the nitro factor can never weaken the engine.
    Clamp(s.nitroBoost, 1, 10, d.nitroBoost, "nitroBoost");
    Clamp(s.nitroDuration, 0, 600, d.nitroDuration, "nitroDuration");
    Clamp(s.nitroRecharge, 0, 100, d.nitroRecharge, "nitroRecharge");
    return s;
}

void VehicleSpec::Reflect(FieldVisitor& v) {
    v.Field("mass", mass);
    v.Field("maxMotorTorque", maxMotorTorque);
    v.Field("topSpeedKmh", topSpeedKmh);
    v.Field("reverseTopSpeedKmh", reverseTopSpeedKmh);
    v.Field("brakeForce", brakeForce);
    v.Field("handling", handling);
    v.Field("maxSteerAngle", maxSteerAngle);
    v.Field("highSpeedSteer", highSpeedSteer);
    v.Field("driveWheels", driveWheels);
    v.Field("wheelRadius", wheelRadius);
    v.Field("wheelBase", wheelBase);
    v.Field("trackWidth", trackWidth);
    v.Field("wheelHeight", wheelHeight);
    v.Field("suspensionRestLength", suspensionRestLength);
    v.Field("suspensionStiffness", suspensionStiffness);
    v.Field("suspensionCompression", suspensionCompression);
    v.Field("suspensionRelaxation", suspensionRelaxation);
    v.Field("suspensionTravel", suspensionTravel);
    v.Field("tyreGrip", tyreGrip);
    v.Field("rollInfluence", rollInfluence);
    v.Field("antiRoll", antiRoll);
    v.Field("centerOfMassHeight", centerOfMassHeight);
    v.Field("nitroBoost", nitroBoost);
    v.Field("nitroDuration", nitroDuration);
    v.Field("nitroRecharge", nitroRecharge);
}

} // namespace rs
