// The window test programs' entry: without Xvfb there is no window to test, so the program says
// so and reports itself skipped to ctest.

#include <gtest/gtest.h>

#include <iostream>

#include "window/VirtualDisplay.h"
#include "window/WindowTestSupport.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (rs::test::window::VirtualDisplay::ServerPath().empty()) {
        std::cerr << "Xvfb is not installed; the window tests are skipped\n";
        return rs::test::window::skipCode;
    }
    return RUN_ALL_TESTS();
}
