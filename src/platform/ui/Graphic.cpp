/*
 * Reports a graphic's colour and raycast flag as fields, and whether it is shown as state.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/FieldVisitor.h"

namespace rs {

void Graphic::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

void Graphic::ReflectState(FieldVisitor& v) { v.ReadOnly("shown", shown()); }

} // namespace rs
