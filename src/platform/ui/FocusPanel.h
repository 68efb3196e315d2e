#pragma once

#include "platform/core/Behaviour.h"

namespace rs {

// Marks a panel whose buttons the arrow keys and the pad's d-pad move between (see KeyFocus).
// The top-most shown panel with a button a pointer could press holds the focus; a driving
// screen is left unmarked, so its arrows steer.
class FocusPanel final : public Behaviour {};

} // namespace rs
