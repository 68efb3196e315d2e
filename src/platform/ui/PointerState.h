#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

namespace rs {

// One pointer's press as the event system follows it: who took the press and the drag.
struct PointerState {
    Ref<Behaviour> press;
    Ref<Behaviour> drag;
    bool down = false;
    bool dragging = false;
    Vector2 pressPosition;
    Vector2 lastPosition;
};

} // namespace rs
