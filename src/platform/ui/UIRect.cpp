/*
 * Ties a widget's rectangle to the canvas layout passes and exposes its fields to visitors, with
 * the screen results read-only.
 */
#include "platform/ui/UIRect.h"

#include "platform/core/FieldVisitor.h"
#include "platform/ui/Canvas.h"

namespace rs {

// Makes the next Raycast lay out again before it walks the draw order, which holds plain UIRect
// pointers.
UIRect::~UIRect() { Canvas::MarkStale(); }

// Pass 0 means never laid out.
bool UIRect::laidOut() const { return layoutPass_ != 0 && layoutPass_ == Canvas::layoutPass(); }

void UIRect::Reflect(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("sizeDelta", sizeDelta);
    v.Field("anchoredPosition", anchoredPosition);
    const Vector2 pos = screenRect_.min();
    const Vector2 px = screenRect_.size();
    v.ReadOnly("screenPosition", pos);
    v.ReadOnly("screenSize", px);
}

} // namespace rs
