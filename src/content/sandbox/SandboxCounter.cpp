/*
 * Start launches an endless routine that adds a second, rewrites the label and checks the panel on
 * each pass.
 */
#include "content/sandbox/SandboxCounter.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Mathf.h"

#include <climits>

namespace rs {

void SandboxCounter::Start() { StartCoroutine(Count()); }

Routine SandboxCounter::Count() {
    for (;;) {
        co_await WaitForSeconds(1);
        seconds = Mathf::SaturatingAdd(seconds, 1);
        label = "Seconds: " + std::to_string(seconds);
        // Repeats on every pass after the threshold, so a panel hidden later is shown again.
        if (seconds >= showPanelAt && panel) panel->SetActive(true);
    }
}

void SandboxCounter::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("seconds", seconds, 0, INT_MAX);
    visitor.Field("showPanelAt", showPanelAt, 0, INT_MAX);
    visitor.Field("label", label);
    visitor.Field("panel", panel);
}

} // namespace rs
