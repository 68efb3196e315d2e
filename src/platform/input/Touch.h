#pragma once

#include "platform/core/Vector2.h"

namespace rs {

// Where a finger is in its life. A touch is reported Began in the frame it lands, then Moved
// or Stationary each frame, and Ended (or Canceled, when the system took it away) in its last
// frame; the frame after that it is gone from the list.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

constexpr const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    return "Canceled";
}

struct Touch {
    int fingerId = -1;
    Vector2 position = Vector2::zero();      // screen pixels, origin bottom-left, y up
    Vector2 deltaPosition = Vector2::zero(); // movement this frame
    TouchPhase phase = TouchPhase::Canceled;
};

} // namespace rs
