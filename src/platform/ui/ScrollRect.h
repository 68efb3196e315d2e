#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace rs {

class UIRect;

// A window onto a larger content widget that the player drags. Code may also scroll it by
// setting the content's anchoredPosition directly. With `clamped` a drag stops where the
// content's edge meets the window's (content smaller than the window stays at its start).
class ScrollRect final : public Behaviour, public PointerHandler {
public:
    Ref<UIRect> content;
    bool horizontal = true;
    bool vertical = false;
    bool clamped = true;

    bool dragging() const { return dragging_; }

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent&) override { dragging_ = true; }
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent&) override { dragging_ = false; }
    void OnDisable() override { dragging_ = false; }

    void Reflect(FieldVisitor& visitor) override;

private:
    bool dragging_ = false;
};

} // namespace rs
