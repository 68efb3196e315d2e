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


// The arrows and the d-pad move a focus between the open panel's buttons; Enter and pad A press
// the focused one. Driving, the arrows steer and leave no focus.
struct Navigation {
    const char* name;
    json up, down, left, right, submit;
};

class FocusE2E : public ::testing::TestWithParam<Navigation> {};

std::string Focused(Game& game) { return game.Get("KeyShortcutRouter.focused").get<std::string>(); }

TEST_P(FocusE2E, MovesBetweenThePanelsButtonsAndPressesTheFocusedOne) {
    const Navigation n = GetParam();
    TempDir dir;
    Game game(dir.path(), {});
    game.Ok({{"cmd", "pref"}, {"op", "set"}, {"key", "PrivacyPolicy"}, {"type", "int"}, {"value", 1}});
    game.Ok({{"cmd", "step"}, {"frames", 3}});
    ASSERT_EQ(game.Ok({{"cmd", "scene"}})["name"], "home");
    game.SetAsideDailyRewards();
    auto press = [&](const json& command) {
        game.Ok(command);
        game.Ok({{"cmd", "step"}, {"frames", 2}});
    };
    game.Ok({{"cmd", "step"}, {"frames", 10}});
    EXPECT_EQ(Focused(game), "") << "no ring before a key asks for it";

    // From PLAY, the default, down to the row below and along it.
    press(n.down);
    EXPECT_EQ(Focused(game), "Canvas/MainPanel/AchievementsButton") << n.name;
    press(n.right);
    EXPECT_EQ(Focused(game), "Canvas/MainPanel/MoreGamesButton");
    press(n.right);
    press(n.right);
    EXPECT_EQ(Focused(game), "Canvas/MainPanel/RateButton") << "the row's end holds the focus";
    press(n.left);
    press(n.left);
    press(n.up);
    EXPECT_EQ(Focused(game), "Canvas/MainPanel/PlayButton");
    press(n.down);

    // Enter presses the focused button, not the default; the dialog it opens takes the focus.
    press(n.submit);
    EXPECT_EQ(game.Ok({{"cmd", "find"}, {"path", "Canvas/AchievementsPanel"}})["active"], true);
    EXPECT_EQ(game.Ok({{"cmd", "find"}, {"path", "Canvas/ModePanel"}})["active"], false);
    EXPECT_EQ(Focused(game).rfind("Canvas/AchievementsPanel/", 0), 0u) << Focused(game);
    EXPECT_EQ(game.Ok({{"cmd", "find"}, {"path", Focused(game) + "/FocusRing"}})["active"], true) << "the ring shows";

    // The pointer takes over: no ring, and Enter is the default button's again.
    game.Ok({{"cmd", "pointer"}, {"x", 5}, {"y", 5}, {"state", "down"}});
    game.Ok({{"cmd", "step"}, {"frames", 1}});
    game.Ok({{"cmd", "pointer"}, {"x", 5}, {"y", 5}, {"state", "up"}});
    game.Ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(Focused(game), "");

    // In a level: the pause card's buttons, top to bottom.
    game.ChooseChallengeLevel(3);
    ASSERT_EQ(game.Ok({{"cmd", "load"}, {"scene", "game"}})["name"], "game");
    game.Ok({{"cmd", "step"}, {"frames", 30}});
    press(n.submit);
    ASSERT_EQ(game.Get("GameManager.gameplayPanel.activeSelf"), true) << "START was the card's default";
    press(n.left);
    press(n.right);
    EXPECT_EQ(Focused(game), "") << "driving, the arrows steer";
    press({{"cmd", "key"}, {"key", "Esc"}, {"state", "tap"}});
    ASSERT_EQ(game.Get("GameManager.isPaused"), true);
    press(n.down);
    EXPECT_EQ(Focused(game), "Canvas/PausePanel/Card/RestartButton");
    press(n.down);
    press(n.down);
    EXPECT_EQ(Focused(game), "Canvas/PausePanel/Card/HomeButton");
    press(n.up);
    press(n.submit);
    game.Ok({{"cmd", "step"}, {"frames", 10}});
    // From the pause card, RESTART loads the level afresh: its card again, not paused.
    EXPECT_EQ(game.Get("GameManager.isPaused"), false);
    EXPECT_EQ(game.Get("GameManager.objectivePanel.activeSelf"), true) << "Enter on RESTART restarts the level";
    EXPECT_EQ(game.QuitAndWait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, FocusE2E,
                         ::testing::Values(Navigation{"Keyboard", Key("UpArrow"), Key("DownArrow"), Key("LeftArrow"),
                                                      Key("RightArrow"), Key("Enter")},
                                           Navigation{"Pad", Pad("DpadUp"), Pad("DpadDown"), Pad("DpadLeft"),
                                                      Pad("DpadRight"), Pad("A")}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rs::test
