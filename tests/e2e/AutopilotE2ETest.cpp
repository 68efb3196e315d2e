// The autopilot through the real binary: `--autoplay 0,1` plays the first two levels, each in a
// fresh player process, with the keys a player has, and reports both won.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/E2ESupport.h"
#include "support/Subprocess.h"

namespace rs::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(AutopilotE2E, PlaysTheFirstTwoLevelsAndWinsBoth) {
    TempDir dir;
    Subprocess game({ROADSIDE_BINARY, "--headless", "--autoplay", "0,1", "--seed", "3", "--data-dir", dir.path().string()});
    ASSERT_TRUE(game.started());
    const std::vector<std::string> lines = Lines(game.ReadAll(std::chrono::seconds(120)));
    EXPECT_EQ(game.Wait(std::chrono::seconds(10)), 0);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("0 Park won, ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("1 Fuel won, ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("won 2/2", 0), 0u) << lines[2];
    // The levels played in the data folder, and won ones leave nothing behind.
    ASSERT_TRUE(fs::is_directory(dir.path() / "autoplay"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "autoplay"));
}

TEST(AutopilotE2E, RefusesALevelThatDoesNotExist) {
    for (const char* bad : {"35", "0,x", ""}) {
        Subprocess game({ROADSIDE_BINARY, "--headless", "--autoplay", bad});
        ASSERT_TRUE(game.started());
        EXPECT_EQ(game.Wait(std::chrono::seconds(10)), 2) << "'" << bad << "'";
    }
}

} // namespace
} // namespace rs::test
