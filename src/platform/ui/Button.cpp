/*
 * Maps the interactable, enabled and pressed flags to a look, a tint and the decision whether a
 * click runs its listeners, and reports them to field visitors.
 */
#include "platform/ui/Button.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"

namespace rs {

void Button::Click() {
    if (!interactable_ || !isActiveAndEnabled() || gameObject()->destroyRequested()) return;
    onClick.Invoke();
}

ButtonLook Button::look() const {
    // Disabled wins over Pressed: a button made non-interactable while held down looks disabled at
    // once, though pressed_ stays true until the pointer is released or OnDisable runs.
    if (!interactable_ || !enabled()) return ButtonLook::Disabled;
    return pressed_ ? ButtonLook::Pressed : ButtonLook::Normal;
}

Color Button::lookColor() const {
    switch (look()) {
    case ButtonLook::Pressed: return pressedColor;
    case ButtonLook::Disabled: return disabledColor;
    case ButtonLook::Normal: break;
    }
    return normalColor;
}

void Button::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Property("interactable", [this] { return interactable_; }, [this](bool on) { interactable_ = on; });
    v.Field("normalColor", normalColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
    const int listeners = int(onClick.listenerCount());
    v.ReadOnly("onClickCount", listeners);
}

void Button::ReflectState(FieldVisitor& v) {
    v.ReadOnly("interactable", interactable_);
    v.ReadOnly("shown", isActiveAndEnabled());
}

} // namespace rs
