/*
 * Works out each frame, and on each press or release event, whether a pointer is over this button,
 * and copies changes into the flag that DriverInput reads. Enabling and disabling the component
 * adds it to and removes it from DriverInput's list.
 */
#include "platform/kits/DriveButton.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/kits/DriverInput.h"
#include "platform/ui/UIEventSystem.h"

namespace rs {

void DriveButton::OnPointerDown(const PointerEvent&) {
    primaryPress_ = true;
    Refresh();
}

void DriveButton::OnPointerUp(const PointerEvent&) {
    primaryPress_ = false;
    Refresh();
}

void DriveButton::OnEnable() { DriverInput::Register(this); }

// Hidden while held (the pause menu opened): it must not come back pressed.
void DriveButton::OnDisable() {
    DriverInput::Unregister(this);
    primaryPress_ = false;
    pointerHeld_ = false;
    pressed = false;
}

void DriveButton::Update() { Refresh(); }

bool DriveButton::Over(float x, float y) const {
    GameObject* hit = UIEventSystem::Raycast({x, y});
    // Whatever the raycast hits first decides, so a control lying on top blocks this one.
    return hit && UIEventSystem::PressHandlerFor(hit) == this;
}

void DriveButton::Refresh() {
    bool held = false;
    // The mouse has a position even with no button down, so it counts only after a press that
    // began here.
    if (primaryPress_) {
        const Vector3 p = Input::mousePosition();
        held = Over(p.x, p.y);
    }
    // A finger that landed elsewhere and slid onto the button counts too.
    for (int i = 0, n = Input::touchCount(); i < n && !held; ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        held = Over(t.position.x, t.position.y);
    }
    if (held != pointerHeld_) {
        pointerHeld_ = held;
        pressed = held;
    }
}

void DriveButton::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("role", role);
    v.Field("pressed", pressed);
}

void DriveButton::ReflectState(FieldVisitor& v) { v.ReadOnly("pressed", pressed); }

} // namespace rs
