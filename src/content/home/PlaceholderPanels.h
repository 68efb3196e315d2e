#pragma once

#include <string_view>

namespace rs {

class GameObject;
class Transform;

// A screen whose own builder is still to come: a dialog saying so, with a close button that
// hides it. Never a dead end and never a crash.
GameObject* BuildPlaceholderPanel(Transform* parent, std::string_view name, std::string_view title);

} // namespace rs
