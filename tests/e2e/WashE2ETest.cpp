// A wash level played through the real binary with each wash: parked on the bay's spot with the
// developer key, the wash chosen and paid on the choice card, and the level won when the wash
// bay's sequence ends.

#include <string>

#include "e2e/E2ESupport.h"

namespace rs::test {
namespace {

constexpr int kWashLevel = 2;   // the first Wash level of levels.json, at wash bay 1

struct Case {
    const char* button;
    int price;
    bool shine;
    int frames;   // from the click to the win at 60 frames a second
};

class WashE2E : public ::testing::TestWithParam<Case> {};

TEST_P(WashE2E, TheWashWinsTheLevel) {
    const Case c = GetParam();
    TempDir dir;
    Game game(dir.path(), {"--dev"});
    game.ChooseChallengeLevel(kWashLevel);
    // Through the profile, which keeps the balance it read at start-up.
    game.Ok({{"cmd", "set"}, {"target", "DatabaseManager.coins"}, {"value", 100}});
    ASSERT_EQ(game.Ok({{"cmd", "load"}, {"scene", "game"}})["name"], "game");
    game.Ok({{"cmd", "step"}, {"frames", 120}});
    ASSERT_EQ(game.Get("GameManager.levelInfo.levelType"), 1);
    game.Ok({{"cmd", "click"}, {"path", "Canvas/ObjectivePanel/Card/StartButton"}});
    game.Ok({{"cmd", "step"}, {"frames", 2}});

    // Onto the spot; the parking bar fills and the choice card comes up.
    game.Ok({{"cmd", "key"}, {"key", "P"}, {"state", "tap"}});
    bool choosing = false;
    for (int i = 0; i < 40 && !choosing; ++i) {
        game.Ok({{"cmd", "step"}, {"frames", 5}});
        choosing = game.Get("GameManager.cleaningOptionPanel.activeSelf") == true;
    }
    ASSERT_TRUE(choosing) << "the wash choice never came up";
    EXPECT_EQ(game.Get("GameManager.gameplayPanel.activeSelf"), false);
    EXPECT_EQ(game.Get("GameManager.serviceStations.0.WashStoreHandler.enabled"), false);

    game.Ok({{"cmd", "click"}, {"path", std::string("Canvas/CleaningOptionPanel/Card/") + c.button}});
    game.Ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(game.Get("GameManager.cleaningOptionPanel.activeSelf"), false);
    EXPECT_EQ(game.Get("GameManager.serviceStations.0.WashStoreHandler.enabled"), true);
    EXPECT_EQ(game.Get("GameManager.serviceStations.0.WashStoreHandler.shineWash"), c.shine);
    EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "Coins"}})["value"], 100 - c.price);

    // Not won a little before the wash's end, won just after it.
    game.Ok({{"cmd", "step"}, {"frames", c.frames - 4}});
    EXPECT_EQ(game.Get("GameManager.isGameOver"), false);
    EXPECT_EQ(game.Get("GameManager.serviceStations.0.WashStoreHandler.sequenceFinished"), false);
    game.Ok({{"cmd", "step"}, {"frames", 6}});
    EXPECT_EQ(game.Get("GameManager.isGameOver"), true);
    EXPECT_EQ(game.Get("GameManager.serviceStations.0.WashStoreHandler.sequenceFinished"), true);
    // The brushes spin on and their sprays stay on after the wash.
    for (const char* brush : {"cleaner1", "cleaner2", "cleaner3"}) {
        EXPECT_EQ(game.Get(std::string("GameManager.serviceStations.0.WashStoreHandler.") + brush + ".Blades.enabled"),
                  true)
            << brush;
    }
    game.Ok({{"cmd", "advance"}, {"seconds", 1.5}});
    EXPECT_EQ(game.Get("GameManager.missionCompletePanel.activeSelf"), true);
    EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "LevelsUnlocked"}})["value"], kWashLevel + 1);
    EXPECT_EQ(game.QuitAndWait(), 0);
}

// 240 or 340 frames of blinks and brushes, 10 or 14 seconds of waits, less the frames a blink
// shares with the wait before it.
INSTANTIATE_TEST_SUITE_P(Washes, WashE2E,
                         ::testing::Values(Case{"SimpleWash", 20, false, 240 + 600 - 1},
                                           Case{"ShineWash", 50, true, 340 + 840 - 2}),
                         [](const auto& info) { return std::string(info.param.button); });

} // namespace
} // namespace rs::test
