#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Clickable.h"

namespace rs {

// A clickable stand-in until the interface widgets exist: counts clicks, can be made
// non-interactable, and writes its count to the settings store so saves can be checked.
class SandboxButton final : public Behaviour, public Clickable {
public:
    int clicks = 0;
    bool isInteractable = true;

    bool interactable() const override { return isInteractable; }
    void Click() override;
    void Reflect(FieldVisitor& visitor) override;
    void ReflectState(FieldVisitor& visitor) override;
};

} // namespace rs
