#include "platform/ui/DragArea.h"

namespace rs {

void DragArea::OnBeginDrag(const PointerEvent& e) {
    dragging_ = true;
    lastDelta_ = {};
    lastPosition_ = e.position;
    onBeginDrag.Invoke(e.position);
}

void DragArea::OnDrag(const PointerEvent& e) {
    if (!dragging_) return;
    lastDelta_ = e.delta;
    lastPosition_ = e.position;
    onDrag.Invoke(e.position);
}

void DragArea::OnEndDrag(const PointerEvent& e) {
    if (!dragging_) return;
    dragging_ = false;
    lastPosition_ = e.position;
    onEndDrag.Invoke(e.position);
}

// Hidden mid-drag: the listener still hears the drag end, so a camera never stays grabbed.
void DragArea::OnDisable() {
    if (dragging_) OnEndDrag({lastPosition_, lastPosition_, {}});
}

} // namespace rs
