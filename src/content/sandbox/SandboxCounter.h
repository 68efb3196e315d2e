#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace rs {

// Counts whole seconds of game time in a routine and shows `panel` once `showPanelAt` is
// reached; exercises routines, scaled time and references for tools and tests.
class SandboxCounter final : public Behaviour {
public:
    int seconds = 0;
    int showPanelAt = 3;
    std::string label = "Seconds: 0";
    Ref<GameObject> panel;

    void Start() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    Routine Count();
};

} // namespace rs
