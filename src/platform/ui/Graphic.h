#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"

namespace rs {

// Something a canvas draws on a widget (a label, an image). A shown graphic with raycastTarget
// takes the pointer where it is drawn, so it also blocks what lies under it.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Shown to the player: the object is active in the hierarchy and the graphic enabled.
    bool shown() const { return isActiveAndEnabled(); }

    void Reflect(FieldVisitor& visitor) override;
    void ReflectState(FieldVisitor& visitor) override;

protected:
    Graphic() = default;
};

} // namespace rs
