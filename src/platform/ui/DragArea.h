#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Vector2.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIEvent.h"

namespace rs {

// A panel the player drags on (to turn a showroom camera). Reports the drag's start, every
// move and its end with the pointer's screen position; a drag that starts here never clicks a
// button inside the panel.
class DragArea final : public Behaviour, public PointerHandler {
public:
    UIEvent<Vector2> onBeginDrag;
    UIEvent<Vector2> onDrag;
    UIEvent<Vector2> onEndDrag;

    bool dragging() const { return dragging_; }
    Vector2 dragDelta() const { return lastDelta_; }

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnDisable() override;

private:
    bool dragging_ = false;
    Vector2 lastDelta_;
    Vector2 lastPosition_;
};

} // namespace rs
