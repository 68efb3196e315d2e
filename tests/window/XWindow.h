#pragma once

#include <string>
#include <vector>

namespace rs::test::window {

// The top-level window called `title` on X display `display`, seen and handled from outside as
// a window manager or a screen grabber would. Kept apart from the tests: Xlib's macros clash
// with gtest's names.

// Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW); false
// when the display or the window is not there.
bool CloseWindowNamed(const std::string& display, const std::string& title);

// What the window shows now, as rows of RGB from the top-left; false when the display or the
// window is not there.
bool GrabWindowNamed(const std::string& display, const std::string& title, int& width, int& height,
                     std::vector<unsigned char>& rgb);

} // namespace rs::test::window
