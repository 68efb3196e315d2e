#include "content/sandbox/SandboxCounter.h"

#include "platform/core/FieldVisitor.h"

namespace rs {

void SandboxCounter::Start() { StartCoroutine(Count()); }

Routine SandboxCounter::Count() {
    for (;;) {
        co_await WaitForSeconds(1);
        ++seconds;
        label = "Seconds: " + std::to_string(seconds);
        if (seconds >= showPanelAt && panel) panel->SetActive(true);
    }
}

void SandboxCounter::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("seconds", seconds);
    visitor.Field("showPanelAt", showPanelAt);
    visitor.Field("label", label);
    visitor.Field("panel", panel);
}

} // namespace rs
