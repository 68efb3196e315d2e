/*
 * Shows a shortcut's role by name as read-only, while its priority is an ordinary field.
 */
#include "platform/ui/KeyShortcut.h"

#include <string>

#include "platform/core/FieldVisitor.h"

namespace rs {

void KeyShortcut::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.ReadOnly("role", std::string(role == KeyRole::Submit ? "Submit" : "Cancel"));
    v.Field("priority", priority);
}

} // namespace rs
