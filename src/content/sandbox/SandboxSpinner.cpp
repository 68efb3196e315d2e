/*
 * Turns the object by speed times frame time, so the frame rate doesn't matter: at 90, a 0.5 s
 * frame gives 45 degrees.
 */
#include "content/sandbox/SandboxSpinner.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rs {

void SandboxSpinner::Update() { transform()->Rotate(axis, degreesPerSecond * Time::deltaTime()); }

void SandboxSpinner::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("degreesPerSecond", degreesPerSecond);
    visitor.Field("axis", axis);
}

} // namespace rs
