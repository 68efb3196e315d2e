#pragma once

#include "platform/kits/DriverCommand.h"
#include "platform/kits/MobileControllerMode.h"

namespace rs {

class DriveButton;
class SteeringWheel;

// The one place the vehicle asks "what does the driver want". Every source the player might
// use is read and merged: the on-screen pedals (race, brake, nitro) in every mode, the
// on-screen left/right buttons only in TouchScreenButtons mode, the device tilt only in Tilt
// mode, the on-screen wheel only in SteeringWheel mode, and the keyboard (W/Up, S/Down,
// A/Left, D/Right, F nitro, Space handbrake) and a gamepad (right trigger, left trigger, left
// stick X, A nitro, B handbrake) always. Throttle and brake take the largest source, steering
// the sum of its sources clamped to -1..1, the switches any source; so a key mirrored into a
// button flag by the keyboard helper never counts twice.
//
// Tilt on a desktop without a sensor: the acceleration stays level (x = 0), and the keyboard
// and gamepad steering that every mode reads stands in for it. We deliberately do not turn
// keys or the stick into a fake acceleration as well; that would add the same key twice.
class DriverInput {
public:
    static MobileControllerMode mode() { return mode_; }
    // A value outside the enum is refused with a warning and the current mode kept.
    static void SetMode(MobileControllerMode mode);

    static DriverCommand Read();
    // Off while the game shows no driving screen (an objective card, a result panel): every
    // source then reads as no input, so a held key cannot move the car behind a dialog.
    static void SetEnabled(bool enabled) { enabled_ = enabled; }
    static bool enabled() { return enabled_; }

    // Steering from the device tilt alone, -1..1: Input::acceleration().x past the dead zone,
    // times the sensitivity (per g), clamped. Read() uses it in Tilt mode only.
    static float TiltSteer();
    static float tiltDeadZone() { return tiltDeadZone_; }
    static float tiltSensitivity() { return tiltSensitivity_; }
    // Negative or non-finite values are refused with a warning.
    static void SetTiltDeadZone(float g);
    static void SetTiltSensitivity(float perG);
    static constexpr float defaultTiltDeadZone = 0.05f;
    static constexpr float defaultTiltSensitivity = 2.5f;

    // The on-screen controls sign in while enabled. Held by Ref, so one destroyed without
    // signing out simply stops counting.
    static void Register(DriveButton* button);
    static void Unregister(DriveButton* button);
    static void Register(SteeringWheel* wheel);
    static void Unregister(SteeringWheel* wheel);
    static int registeredButtons();
    static int registeredWheels();

    // Back to defaults: buttons mode, default tilt settings, nobody registered.
    static void Reset();

private:
    static inline MobileControllerMode mode_ = MobileControllerMode::TouchScreenButtons;
    static inline bool enabled_ = true;
    static inline float tiltDeadZone_ = defaultTiltDeadZone;
    static inline float tiltSensitivity_ = defaultTiltSensitivity;
};

} // namespace rs
