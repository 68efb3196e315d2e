// A challenge level played through the real binary: the profile set, "game" loaded, START
// pressed, the car driven onto the spot with the keys, the level won with its effects on the
// profile and on the analytics file.

#include <fstream>
#include <string>

#include "e2e/E2ESupport.h"
#include "e2e/KeyDriver.h"

namespace rs::test {
namespace {

std::vector<json> AnalyticsLines(const fs::path& dir) {
    std::vector<json> out;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        json event = json::parse(line, nullptr, false);
        if (!event.is_discarded()) out.push_back(event);
    }
    return out;
}

struct Case {
    int level;
    const char* type;
    int reward;
    float seconds;   // the drive, the park and the station's own ending
};

class GameplayE2E : public ::testing::TestWithParam<Case> {};

TEST_P(GameplayE2E, ParkingWinsTheLevel) {
    const Case c = GetParam();
    TempDir dir;
    {
        Game game(dir.path(), {});
        game.ChooseChallengeLevel(c.level);
        ASSERT_EQ(game.Ok({{"cmd", "load"}, {"scene", "game"}})["name"], "game");
        game.Ok({{"cmd", "step"}, {"frames", 120}});
        EXPECT_EQ(game.Get("GameManager.levelInfo.levelType"), c.level == 1 ? 4 : 0);
        EXPECT_EQ(game.Get("GameManager.objectivePanel.activeSelf"), true);

        // A held key does nothing behind the objective card.
        game.Ok({{"cmd", "key"}, {"key", "W"}, {"state", "down"}});
        game.Ok({{"cmd", "step"}, {"frames", 60}});
        EXPECT_LT(game.Get("VehicleController.speedKmh").get<float>(), 1.0f);
        game.Ok({{"cmd", "key"}, {"key", "W"}, {"state", "up"}});

        game.Ok({{"cmd", "click"}, {"path", "Canvas/ObjectivePanel/Card/StartButton"}});
        game.Ok({{"cmd", "step"}, {"frames", 2}});
        EXPECT_EQ(game.Get("GameManager.gameplayPanel.activeSelf"), true);
        EXPECT_FALSE(game.Get("GameManager.timerText.text").get<std::string>().empty());

        KeyDriver driver(game, LevelRoute(c.level));
        ASSERT_TRUE(driver.DriveToTheEnd(c.seconds))
            << "the level did not end within " << c.seconds << " s; the car stands at "
            << game.Get("GameManager.vehicleTransform.position").dump();
        game.Ok({{"cmd", "advance"}, {"seconds", 1.5}});
        EXPECT_EQ(game.Get("GameManager.isGameOver"), true);
        EXPECT_EQ(game.Get("GameManager.missionCompletePanel.activeSelf"), true);
        // The win panel counts its lines up; once done the reward line reads the level's reward.
        game.Ok({{"cmd", "advance"}, {"seconds", 10}});
        EXPECT_EQ(game.Get("GameManager.levelCompleteRewardText.text"),
                  "Level Complete Reward: " + std::to_string(c.reward));
        EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "LevelsUnlocked"}})["value"], c.level + 1);
        EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "XPPoints"}})["value"], 100);
        EXPECT_GE(game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "Coins"}})["value"].get<int>(), c.reward);
        EXPECT_EQ(game.QuitAndWait(), 0);
    }
    // The analytics file tells the same story, in order.
    std::vector<std::string> names;
    for (const json& e : AnalyticsLines(dir.path())) names.push_back(e.value("name", ""));
    EXPECT_EQ(names, std::vector<std::string>({"level_start", "content_unlock", "level_finish"})) << c.type;
    const auto lines = AnalyticsLines(dir.path());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["params"]["level_no"], c.level);
    EXPECT_EQ(lines[0]["params"]["game_mode"], "challenge_mode");
    EXPECT_EQ(lines[2]["params"]["level_no"], c.level);
}

INSTANTIATE_TEST_SUITE_P(Levels, GameplayE2E,
                         ::testing::Values(Case{0, "Park", 200, 40.0f}, Case{1, "Fuel", 250, 60.0f}),
                         [](const auto& info) { return std::string(info.param.type); });

} // namespace
} // namespace rs::test
