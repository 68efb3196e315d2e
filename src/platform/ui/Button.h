#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Clickable.h"
#include "platform/core/Color.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIEvent.h"

namespace rs {

enum class ButtonLook { Normal, Pressed, Disabled };

// A pressable widget. A click (pointer down and up on it, or a tool clicking as a player) runs
// every onClick action in the order added, if the button is interactable. A button that is not
// interactable still takes the pointer, so a press on it never reaches what lies underneath.
class Button final : public Behaviour, public Clickable, public PointerHandler {
public:
    UIEvent<> onClick;
    // Tints the renderer multiplies into the button's graphic for each look.
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const override { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Runs the actions when the button is shown, enabled and interactable; else does nothing.
    void Click() override;

    ButtonLook look() const;
    Color lookColor() const;
    bool pressed() const { return pressed_; }

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { pressed_ = true; }
    void OnPointerUp(const PointerEvent&) override { pressed_ = false; }
    void OnPointerClick(const PointerEvent&) override { Click(); }

    void OnDisable() override { pressed_ = false; }
    void Reflect(FieldVisitor& visitor) override;
    void ReflectState(FieldVisitor& visitor) override;

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

} // namespace rs
