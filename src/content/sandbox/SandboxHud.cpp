/*
 * Copies the counter's label each frame, but fills the bar from the game clock, so it moves
 * smoothly between whole seconds.
 */
#include "content/sandbox/SandboxHud.h"

#include <algorithm>

#include "content/sandbox/SandboxCounter.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rs {

void SandboxHud::Update() {
    if (!counter) return;
    if (label) label->SetText(counter->label);
    if (fill) {
        // At least 1, to avoid dividing by zero; with 3, the bar is half full at 1.5.
        const float target = float(std::max(counter->showPanelAt, 1));
        fill->SetFillAmount(std::min(Time::time() / target, 1.0f));
    }
}

void SandboxHud::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("counter", counter);
    visitor.Field("label", label);
    visitor.Field("fill", fill);
}

} // namespace rs
