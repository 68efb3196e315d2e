#pragma once

#include "platform/core/Vector2.h"

namespace rs {

class Dropdown;
class Transform;

// The language drop-down: a box showing the language in use, which opens a list of the five
// languages, each written in its own language. Choosing one changes every shown label at once.
// The list opens downwards, or upwards for a chooser near the bottom of the screen.
Dropdown* BuildLanguageChooser(Transform* parent, Vector2 anchor, Vector2 offset, bool opensUp = false);

} // namespace rs
