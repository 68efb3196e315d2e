#pragma once

#include "platform/core/Behaviour.h"

namespace rs {

// What a keyboard or gamepad press stands for on a screen: Submit (Enter, pad A) presses the
// screen's default button, Cancel (Esc, pad B, pad Start) its way back: pause, resume, home,
// close.
enum class KeyRole { Submit, Cancel };

// Marks a button as the one a key presses while it is on screen. When several marked buttons
// of a role are on screen, the highest priority that a pointer could click (shown,
// interactable, not covered) is pressed.
class KeyShortcut final : public Behaviour {
public:
    KeyRole role = KeyRole::Submit;
    int priority = 0;

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
