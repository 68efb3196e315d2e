#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerHandler.h"

namespace rs {

enum class DriveButtonRole { Race, Brake, Left, Right, Nitro };

// An on-screen driving control (a pedal, a steer arrow, the nitro button) on a ui object.
// `pressed` goes true when a pointer starts holding it and false when the last one lets go or
// slides off. Besides the primary pointer (through the event system) every other finger on the
// screen counts too, so the player can hold the gas and steer at once. Pointers change the
// flag only when their hold begins or ends, so code that sets it directly (the keyboard
// mirror) is not overwritten every frame.
class DriveButton final : public Behaviour, public PointerHandler {
public:
    DriveButtonRole role = DriveButtonRole::Race;
    bool pressed = false;

    // Whether a pointer (mouse or finger) is holding this button right now.
    bool pointerHeld() const { return pointerHeld_; }

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;
    void ReflectState(FieldVisitor& visitor) override;

private:
    bool Over(float x, float y) const;
    void Refresh();

    bool primaryPress_ = false;   // the event system's press began on us and is still down
    bool pointerHeld_ = false;
};

} // namespace rs
