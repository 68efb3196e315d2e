#pragma once

#include "platform/ui/PointerEvent.h"

namespace rs {

// Implemented by widgets that take the pointer (buttons, sliders, scroll areas, drag areas).
// The event system hands a press to the nearest enabled handler above the widget that was hit
// and a drag to the nearest one that drags, so a label inside a button still clicks it.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

} // namespace rs
