/*
 * Records clicks in a field of each button and in one "SandboxClicks" setting that all buttons add
 * to, so the two numbers can differ.
 */
#include "content/sandbox/SandboxButton.h"

#include "platform/core/FieldVisitor.h"
#include "platform/store/Prefs.h"

namespace rs {

void SandboxButton::Click() {
    ++clicks;
    Prefs::SetInt("SandboxClicks", Prefs::GetInt("SandboxClicks") + 1);
}

void SandboxButton::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("clicks", clicks);
    visitor.Field("interactable", isInteractable);
}

void SandboxButton::ReflectState(FieldVisitor& visitor) {
    visitor.Field("interactable", isInteractable);
}

} // namespace rs
