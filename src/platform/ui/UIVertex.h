#pragma once

#include "platform/core/Color.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Vector2.h"

namespace rs {

// A corner of a glyph or image quad: screen pixels and a colour a mesh effect may change.
struct UIVertex {
    Vector2 position;
    Color color = Color::white();

    void Reflect(FieldVisitor& v) {
        v.Field("position", position);
        v.Field("color", color);
    }
};

} // namespace rs
