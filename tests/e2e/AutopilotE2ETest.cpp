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
    const std::vector<std::vector<std::string>> bad{
        {"--autoplay", "35"}, {"--autoplay", "0,x"}, {"--autoplay", ""}, {"--autoplay", "career", "--levels", "0"},
        {"--autoplay", "career", "--levels", "36"}, {"--autoplay", "3", "--levels", "2"}, {"--levels", "2"},
        {"--autoplay", "career", "--automation"}};
    for (const auto& args : bad) {
        std::vector<std::string> argv{ROADSIDE_BINARY, "--headless"};
        argv.insert(argv.end(), args.begin(), args.end());
        Subprocess game(argv);
        ASSERT_TRUE(game.started());
        EXPECT_EQ(game.Wait(std::chrono::seconds(10)), 2) << args.back();
    }
}

// A new player's career through the menus: consent, mode, vehicle, the next open level, NEXT or
// HOME; the profile it leaves is the one the player built.
TEST(AutopilotE2E, ACareerOfFourLevelsIsWonThroughTheMenus) {
    TempDir dir;
    Subprocess game({ROADSIDE_BINARY, "--headless", "--autoplay", "career", "--levels", "4", "--seed", "3",
                     "--data-dir", dir.path().string()});
    ASSERT_TRUE(game.started());
    const std::vector<std::string> lines = Lines(game.ReadAll(std::chrono::seconds(120)));
    EXPECT_EQ(game.Wait(std::chrono::seconds(10)), 0);
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        const std::string start = "career " + std::to_string(i + 1) + "/4: " + std::to_string(i) + " ";
        EXPECT_EQ(lines[std::size_t(i)].rfind(start, 0), 0u) << lines[std::size_t(i)];
        EXPECT_NE(lines[std::size_t(i)].find(" won, "), std::string::npos) << lines[std::size_t(i)];
    }
    EXPECT_EQ(lines[4].rfind("career: won 4/4 levels, coins ", 0), 0u) << lines[4];

    // The profile: consent given, four levels open, the last one chosen through the row.
    Game check(dir.path(), {});
    auto pref = [&](const char* key) { return check.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", key}})["value"]; };
    EXPECT_EQ(pref("PrivacyPolicy"), 1);
    EXPECT_EQ(pref("LevelsUnlocked"), 4);
    EXPECT_EQ(pref("Mode"), 1);
    EXPECT_GT(pref("Coins").get<int>(), 0);
    EXPECT_EQ(check.QuitAndWait(), 0);
}

} // namespace
} // namespace rs::test
