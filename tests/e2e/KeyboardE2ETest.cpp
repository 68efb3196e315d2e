// A level played with the keyboard or a gamepad alone: Enter / pad A take the screen's way
// forward, Esc / pad B / pad Start its way back; the developer keys need --dev.

#include <string>

#include "e2e/E2ESupport.h"

namespace rs::test {
namespace {

struct Keys {
    const char* name;
    json submit;   // the command that presses "forward"
    json cancel;   // and "back"
};

class KeyboardE2E : public ::testing::TestWithParam<Keys> {};

TEST_P(KeyboardE2E, StartsPausesResumesAndLeavesWithoutThePointer) {
    const Keys k = GetParam();
    TempDir dir;
    Game game(dir.path(), {});
    game.ChooseChallengeLevel(3);
    ASSERT_EQ(game.Ok({{"cmd", "load"}, {"scene", "game"}})["name"], "game");
    game.Ok({{"cmd", "step"}, {"frames", 30}});
    auto press = [&](const json& command) {
        game.Ok(command);
        game.Ok({{"cmd", "step"}, {"frames", 2}});
    };

    press(k.submit);
    EXPECT_EQ(game.Get("GameManager.objectivePanel.activeSelf"), false) << k.name;
    EXPECT_EQ(game.Get("GameManager.gameplayPanel.activeSelf"), true);
    press(k.cancel);
    EXPECT_EQ(game.Get("GameManager.isPaused"), true);
    press(k.cancel);
    EXPECT_EQ(game.Get("GameManager.isPaused"), false);
    EXPECT_EQ(game.Get("GameManager.gameplayPanel.activeSelf"), true);

    // The developer keys are off for players.
    const json start = game.Get("GameManager.vehicleTransform.position");
    for (const char* key : {"P", "O"}) press({{"cmd", "key"}, {"key", key}, {"state", "tap"}});
    EXPECT_EQ(game.Get("GameManager.isGameOver"), false);
    EXPECT_LT(std::abs(game.Get("GameManager.vehicleTransform.position")[2].get<float>() - start[2].get<float>()), 1.0f);

    // Paused, forward is RESUME; and from a result panel back is HOME.
    press(k.cancel);
    press(k.submit);
    EXPECT_EQ(game.Get("GameManager.isPaused"), false);
    game.Ok({{"cmd", "set"}, {"target", "GameManager.timeLeft"}, {"value", 0}});
    game.Ok({{"cmd", "advance"}, {"seconds", 4}});
    ASSERT_EQ(game.Get("GameManager.missionFailPanel.activeSelf"), true);
    press(k.cancel);
    // The leave step has begun: its ad caller shows a second in.
    game.Ok({{"cmd", "advance"}, {"seconds", 1.2}});
    EXPECT_EQ(game.Get("GameManager.adsCallerEnd.activeSelf"), true);
    EXPECT_EQ(game.QuitAndWait(), 0);
}

json Key(const char* key) { return {{"cmd", "key"}, {"key", key}, {"state", "tap"}}; }
json Pad(const char* button) { return {{"cmd", "pad"}, {"button", button}, {"state", "tap"}}; }

INSTANTIATE_TEST_SUITE_P(Devices, KeyboardE2E,
                         ::testing::Values(Keys{"Keyboard", Key("Enter"), Key("Esc")},
                                           Keys{"PadB", Pad("A"), Pad("B")},
                                           Keys{"PadStart", Pad("A"), Pad("Start")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardE2E, EnterOnTheWinPanelIsNext) {
    TempDir dir;
    Game game(dir.path(), {"--dev"});
    game.ChooseChallengeLevel(0);
    ASSERT_EQ(game.Ok({{"cmd", "load"}, {"scene", "game"}})["name"], "game");
    game.Ok({{"cmd", "step"}, {"frames", 30}});
    game.Ok(Key("Enter"));
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    game.Ok(Key("P"));
    for (int i = 0; i < 60 && game.Get("GameManager.isGameOver") != true; ++i) game.Ok({{"cmd", "step"}, {"frames", 10}});
    ASSERT_EQ(game.Get("GameManager.isGameOver"), true);
    game.Ok({{"cmd", "advance"}, {"seconds", 1.5}});
    game.Ok(Key("Enter"));
    game.Ok({{"cmd", "advance"}, {"seconds", 2.5}});
    EXPECT_EQ(game.Get("GameManager.currentLevel"), 1);
    EXPECT_EQ(game.QuitAndWait(), 0);
}

} // namespace
} // namespace rs::test
