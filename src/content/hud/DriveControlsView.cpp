/*
 * Polls the control mode each frame to show the matching steering widget, and ties the shared
 * driver-input switch to its own enabled state.
 */
#include "content/hud/DriveControlsView.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/kits/DriverInput.h"

namespace rs {

void DriveControlsView::OnEnable() { DriverInput::SetEnabled(true); }
void DriveControlsView::OnDisable() { DriverInput::SetEnabled(false); }
// Other scenes drive without this screen.
void DriveControlsView::OnDestroy() { DriverInput::SetEnabled(true); }

// SetActive runs only on a difference, so an unchanged mode touches nothing. Tilt makes both flags
// false and hides both widgets; an empty Ref is skipped.
void DriveControlsView::Update() {
    const MobileControllerMode mode = DriverInput::mode();
    const bool showArrows = mode == MobileControllerMode::TouchScreenButtons;
    const bool showWheel = mode == MobileControllerMode::SteeringWheel;
    if (GameObject* a = arrows.get(); a && a->activeSelf() != showArrows) a->SetActive(showArrows);
    if (GameObject* w = wheel.get(); w && w->activeSelf() != showWheel) w->SetActive(showWheel);
}

void DriveControlsView::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("arrows", arrows);
    visitor.Field("wheel", wheel);
}

} // namespace rs
