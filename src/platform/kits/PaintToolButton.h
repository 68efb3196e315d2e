#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Clickable.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIEvent.h"

namespace rs {

// A paint panel button that picks a tool, a colour, a size or a sticker. A locked button is this
// component disabled with its first child (the lock mark) shown: it refuses clicks, and any other
// button on the object (the offer that unlocks it) takes the press instead.
class PaintToolButton final : public Behaviour, public Clickable, public PointerHandler {
public:
    UIEvent<> onSelect;

    bool locked() const { return !enabled(); }
    void Lock();
    void Unlock();
    // Child 0; null when the button has no children.
    GameObject* lockMark() const;

    bool interactable() const override { return true; }
    // Picks the tool when unlocked and shown; a locked button logs and does nothing.
    void Click() override;

    bool HandlesPress() const override { return true; }
    void OnPointerClick(const PointerEvent&) override { Click(); }
};

} // namespace rs
