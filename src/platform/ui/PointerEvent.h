#pragma once

#include "platform/core/Vector2.h"

namespace rs {

// One pointer happening as a widget sees it, positions in screen pixels.
struct PointerEvent {
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;   // since the previous event of the same press
};

} // namespace rs
