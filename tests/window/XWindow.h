#pragma once

#include <string>

namespace rs::test::window {

// Asks the top-level window called `title` on X display `display` to close, as a window
// manager's close button does (WM_DELETE_WINDOW); false when the display or the window is not
// there. Kept apart from the tests: Xlib's macros clash with gtest's names.
bool CloseWindowNamed(const std::string& display, const std::string& title);

} // namespace rs::test::window
