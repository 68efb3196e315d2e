#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

namespace rs {

namespace {

// The shift (pixels) of a content span [start, start+length] along one axis, limited so the
// content keeps covering the view [viewStart, viewStart+viewLength].
float ClampShift(float shift, float start, float length, float viewStart, float viewLength) {
    const float hi = viewStart;                                             // start edge at the view's start
    const float lo = length > viewLength ? viewStart + viewLength - length : viewStart;
    return std::clamp(start + shift, lo, hi) - start;
}

} // namespace

void ScrollRect::OnDrag(const PointerEvent& e) {
    UIRect* c = content.get();
    UIRect* view = GetComponent<UIRect>();
    if (!c || !c->canvas()) return;
    const float scale = c->canvas()->scaleFactor();
    float dx = horizontal ? e.delta.x : 0.0f;
    float dy = vertical ? e.delta.y : 0.0f;
    if (clamped && view) {
        const ScreenRect& cr = c->screenRect();
        const ScreenRect& vr = view->screenRect();
        if (horizontal) dx = ClampShift(dx, cr.x, cr.width, vr.x, vr.width);
        // Vertically a list starts at its top: keep the top edge as the start.
        if (vertical) dy = -ClampShift(-dy, -cr.yMax(), cr.height, -vr.yMax(), vr.height);
    }
    c->anchoredPosition.x += dx / scale;
    c->anchoredPosition.y += dy / scale;
}

void ScrollRect::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("content", content);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    v.Field("clamped", clamped);
}

} // namespace rs
