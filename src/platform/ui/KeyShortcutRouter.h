#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/KeyFocus.h"
#include "platform/ui/KeyShortcut.h"

namespace rs {

// Turns Enter / Esc and the pad's A / B / Start into a press of the marked button on screen
// (see KeyShortcut), exactly as a click there would do: one per press, nothing when no
// marked button can be clicked. The arrow keys and the d-pad move a focus between the open
// panel's buttons (see KeyFocus); once moved, Enter and A press the focused button instead.
// One per scene, on its canvas.
class KeyShortcutRouter final : public Behaviour {
public:
    void Update() override;
    // Presses the best marked button of `role`; the path of the one pressed, empty for none.
    static std::string Press(KeyRole role);

    void ReflectState(FieldVisitor& visitor) override;
    void Reflect(FieldVisitor& visitor) override;

private:
    KeyFocus focus_;
};

} // namespace rs
