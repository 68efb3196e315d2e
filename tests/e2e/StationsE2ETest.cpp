// A tyre level and a repair level played through the real binary: START pressed, the car
// snapped onto the spot (developer key P), and the station's show running to the win at its
// own length after the parking bar filled.

#include <string>

#include "e2e/E2ESupport.h"

namespace rs::test {
namespace {

struct Case {
    int level;       // its index in data/levels.json
    const char* type;
    int levelType;   // LevelType value
    float showSeconds;   // from the parking dispatch to MissionComplete
};

class StationsE2E : public ::testing::TestWithParam<Case> {};

TEST_P(StationsE2E, TheStationWinsTheLevelAtItsTime) {
    const Case c = GetParam();
    TempDir dir;
    Game game(dir.path(), {"--dev"});
    game.ChooseChallengeLevel(c.level);
    ASSERT_EQ(game.Ok({{"cmd", "load"}, {"scene", "game"}})["name"], "game");
    game.Ok({{"cmd", "step"}, {"frames", 120}});
    ASSERT_EQ(game.Get("GameManager.levelInfo.levelType"), c.levelType);
    game.Ok({{"cmd", "click"}, {"path", "Canvas/ObjectivePanel/Card/StartButton"}});
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    ASSERT_EQ(game.Get("GameManager.gameplayPanel.activeSelf"), true);

    // The dispatch hides the driving screen: that frame is where the show starts.
    game.Ok({{"cmd", "key"}, {"key", "P"}, {"state", "tap"}});
    int waited = 0;
    while (game.Get("GameManager.gameplayPanel.activeSelf") == true && waited < 600) {
        game.Ok({{"cmd", "step"}, {"frames", 1}});
        ++waited;
    }
    ASSERT_LT(waited, 600) << "the car never finished parking";
    EXPECT_EQ(game.Get("GameManager.levelInfo.parkingPoint.activeSelf"), false);

    game.Ok({{"cmd", "advance"}, {"seconds", c.showSeconds - 0.25f}});
    EXPECT_EQ(game.Get("GameManager.isGameOver"), false) << c.type << " won early";
    game.Ok({{"cmd", "advance"}, {"seconds", 0.5f}});
    EXPECT_EQ(game.Get("GameManager.isGameOver"), true) << c.type << " not won at its time";
    game.Ok({{"cmd", "advance"}, {"seconds", 1.0f}});
    EXPECT_EQ(game.Get("GameManager.missionCompletePanel.activeSelf"), true);
    EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "LevelsUnlocked"}})["value"], c.level + 1);
    EXPECT_EQ(game.QuitAndWait(), 0);
}

// Tyres: 301 frames at 60 fps plus 13 s of waits. Repair: the mechanic's 35.4 s walk.
INSTANTIATE_TEST_SUITE_P(Levels, StationsE2E,
                         ::testing::Values(Case{4, "Tyre", 5, 301.0f / 60.0f + 13.0f},
                                           Case{5, "Repair", 2, 35.4f}),
                         [](const auto& info) { return std::string(info.param.type); });

} // namespace
} // namespace rs::test
