#pragma once

#include <string>

namespace rs {

class GameObject;

// Clicks `target` the way a player's pointer would: lays the screens out, refuses when the
// object is hidden, has no button, the button is disabled or not interactable, or another
// widget covers the button's centre (naming it), and otherwise presses and releases at that
// centre through the event system. Returns the reason for a refusal; empty when it clicked.
std::string ClickAsPlayer(GameObject& target);
// The same checks for a button without pressing it: empty when a player could click it now.
// Lays nothing out; the caller runs Canvas::LayoutAll first.
std::string WhyButtonCannotBeClicked(GameObject& target);

} // namespace rs
