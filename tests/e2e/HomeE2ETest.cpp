// The front door through the real binary: the start-up card moves on to the home screen, the
// consent gate, the first-run defaults, the level row, and the way to a level and back, all
// by clicks on the buttons a player sees.

#include <string>

#include "e2e/E2ESupport.h"

namespace rs::test {
namespace {

using namespace std::chrono_literals;

// Paths are slash-separated object names starting at the scene's root object. Where a test reads a
// component's field, it appends a colon and the field, as in kRow + ":UIRect.anchoredPosition".
constexpr const char* kAccept = "Canvas/PolicyPanel/Card/AcceptButton";
constexpr const char* kDecline = "Canvas/PolicyPanel/Card/DeclineButton";
constexpr const char* kRow = "Canvas/LevelSelectionPanel/Scroll/Content";

// Hands back the whole reply, not just the value, so that a test can tell a key that was never
// stored ("exists" is false) from one that holds a number.
json Pref(Game& game, const char* key) { return game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", key}}); }
// The caller names the stored type, since a JSON number alone does not say whether the key is an
// int or a float. Tests call this before ReachHome, so the home scene starts with the values
// already in place.
void SetPref(Game& game, const char* key, const char* type, json value) {
    game.Ok({{"cmd", "pref"}, {"op", "set"}, {"key", key}, {"type", type}, {"value", value}});
}
bool Active(Game& game, const std::string& path) { return game.Ok({{"cmd", "find"}, {"path", path}})["active"] == true; }
// Steps one frame after the press so that the next check sees its effect. Tests that must look
// before a frame runs, or whose click ends the process, send the bare click command instead.
void Click(Game& game, const std::string& path) {
    game.Ok({{"cmd", "click"}, {"path", path}});
    game.Ok({{"cmd", "step"}, {"frames", 1}});
}
// From the start-up card to the home screen.
void ReachHome(Game& game) {
    // Fatal assertions need a void function, which is why this helper and OpenLevelRow return
    // nothing.
    ASSERT_EQ(game.Ok({{"cmd", "scene"}})["name"], "startup");
    game.Ok({{"cmd", "step"}, {"frames", 3}});
    ASSERT_EQ(game.Ok({{"cmd", "scene"}})["name"], "home");
    game.SetAsideDailyRewards();
}
// Main page to the level row in challenge mode.
void OpenLevelRow(Game& game) {
    // Each click needs the panel opened by the one before, so the order is fixed. The consent must
    // be answered first, because the main page's buttons refuse clicks beneath it.
    Click(game, "Canvas/MainPanel/PlayButton");
    Click(game, "Canvas/ModePanel/Card/ChallengeButton");
    Click(game, "Canvas/VehicleSelectionPanel/SelectButton");
    // The row is animated: its first button grows by 0.1 a frame and needs ten frames to reach
    // full size. Thirty leave room to spare.
    game.Ok({{"cmd", "step"}, {"frames", 30}});
    ASSERT_TRUE(Active(game, "Canvas/LevelSelectionPanel"));
}

class HomeE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
    // The framework builds a new fixture for each test, so every test starts with an empty
    // profile. Two launches within one test share this folder, and so share what was stored.
    TempDir dir;
};

TEST_F(HomeE2E, FirstLaunchAsksForConsentAndStoresTheDefaults) {
    Game game(dir.path(), {});
    ReachHome(game);
    EXPECT_TRUE(Active(game, "Canvas/PolicyPanel"));
    EXPECT_EQ(Pref(game, "Controls")["value"], 0);
    EXPECT_EQ(Pref(game, "Sound")["value"], 1.0);
    EXPECT_EQ(Pref(game, "QualityLevel")["value"], 3);
    // Consent is not among the stored defaults: the key stays absent, rather than 0, until the
    // player accepts.
    EXPECT_EQ(Pref(game, "PrivacyPolicy")["exists"], false);
    EXPECT_EQ(game.Get("Canvas/MainPanel/XPBox/Value:Text.text"), "0");
    // The main page lies under the consent: its buttons cannot be pressed yet.
    game.Refused({{"cmd", "click"}, {"path", "Canvas/MainPanel/PlayButton"}});
    EXPECT_EQ(game.QuitAndWait(), 0);
}

TEST_F(HomeE2E, AcceptingTheConsentHoldsForTheNextLaunch) {
    {
        // The inner scope ends the first run before the second opens the same folder, so the
        // second can only know the answer from what was stored.
        Game game(dir.path(), {});
        ReachHome(game);
        Click(game, kAccept);
        EXPECT_FALSE(Active(game, "Canvas/PolicyPanel"));
        EXPECT_EQ(Pref(game, "PrivacyPolicy")["value"], 1);
        EXPECT_EQ(game.QuitAndWait(), 0);
    }
    Game game(dir.path(), {});
    ReachHome(game);
    EXPECT_FALSE(Active(game, "Canvas/PolicyPanel"));
    EXPECT_EQ(game.QuitAndWait(), 0);
}

TEST_F(HomeE2E, DecliningEndsTheGameWithoutConsentAndAsksAgainNextTime) {
    {
        Game game(dir.path(), {});
        ReachHome(game);
        // A bare click, because declining ends the process and a following step command would have
        // no game to answer it. For the same reason the test waits for the exit instead of asking
        // for one.
        game.Ok({{"cmd", "click"}, {"path", kDecline}});
        EXPECT_EQ(game.WaitExit(), 0);
    }
    Game game(dir.path(), {});
    ReachHome(game);
    EXPECT_EQ(Pref(game, "PrivacyPolicy")["exists"], false);
    EXPECT_TRUE(Active(game, "Canvas/PolicyPanel"));
    EXPECT_EQ(game.QuitAndWait(), 0);
}

TEST_F(HomeE2E, TheStoredVolumeAndQualityHoldFromTheFirstFrameOfHome) {
    Game game(dir.path(), {});
    // Both values differ from the first-run defaults of 1.0 and 3, so the checks below cannot pass
    // on defaults alone.
    SetPref(game, "Sound", "float", 0.25);
    SetPref(game, "QualityLevel", "int", 1);
    ReachHome(game);
    const json engine = game.Ok({{"cmd", "engine"}});
    EXPECT_FLOAT_EQ(engine["volume"].get<float>(), 0.25f);
    EXPECT_EQ(engine["qualityLevel"], 1);
    EXPECT_EQ(game.QuitAndWait(), 0);
}

TEST_F(HomeE2E, AFreshProfileHasOnlyTheFirstLevelOpen) {
    Game game(dir.path(), {});
    ReachHome(game);
    Click(game, kAccept);
    OpenLevelRow(game);
    EXPECT_EQ(game.Get(std::string(kRow) + ":UIRect.anchoredPosition")[0], 0.0);
    // Button names count from 1. Level 1 must be pressable, unlocked and highlighted; 2, the first
    // closed one, and 35, far along the row, must be the reverse.
    for (int level : {1, 2, 35}) {
        const std::string button = std::string(kRow) + "/Level" + std::to_string(level);
        EXPECT_EQ(game.Get(button + ":Button.interactable"), level == 1) << level;
        EXPECT_EQ(Active(game, button + "/Lock"), level > 1) << level;
        EXPECT_EQ(Active(game, button + "/Highlight"), level == 1) << level;
    }
    game.Refused({{"cmd", "click"}, {"path", std::string(kRow) + "/Level2"}});
    EXPECT_EQ(game.Get("Canvas/LevelSelectionPanel/Objective/Objective1:Text.text"), "Park in bay 5, north car park");
    EXPECT_EQ(Pref(game, "Achievement4Available")["exists"], false);
    EXPECT_EQ(game.QuitAndWait(), 0);
}

TEST_F(HomeE2E, FourteenLevelsUnlockedOpenTheRowAndRaiseBothAchievements) {
    Game game(dir.path(), {});
    // LevelsUnlocked of 14 leaves Level15 open and Level16 closed. CurrentLevel counts from 0, so
    // 7 highlights Level8.
    SetPref(game, "LevelsUnlocked", "int", 14);
    SetPref(game, "CurrentLevel", "int", 7);
    ReachHome(game);
    Click(game, kAccept);
    // The row pops in one step a frame.
    Click(game, "Canvas/MainPanel/PlayButton");
    Click(game, "Canvas/ModePanel/Card/ChallengeButton");
    // No frame may run before the scale is read: Click would already have moved it from 0 to 0.1.
    game.Ok({{"cmd", "click"}, {"path", "Canvas/VehicleSelectionPanel/SelectButton"}});
    const std::string first = std::string(kRow) + "/Level1";
    EXPECT_EQ(game.Get(first + ":transform.localScale")[0], 0.0);
    for (double expected : {0.1, 0.2, 0.3}) {
        game.Ok({{"cmd", "step"}, {"frames", 1}});
        EXPECT_NEAR(game.Get(first + ":transform.localScale")[0].get<double>(), expected, 1e-6);
    }
    game.Ok({{"cmd", "step"}, {"frames", 20}});
    EXPECT_NEAR(game.Get(first + ":transform.localScale")[0].get<double>(), 1.0, 1e-6);

    // The row shifts 400 units per level: index 7 gives -2800.
    EXPECT_EQ(game.Get(std::string(kRow) + ":UIRect.anchoredPosition")[0], -2800.0);
    EXPECT_TRUE(Active(game, std::string(kRow) + "/Level8/Highlight"));
    for (int level : {15, 16}) {
        EXPECT_EQ(game.Get(std::string(kRow) + "/Level" + std::to_string(level) + ":Button.interactable"), level == 15);
    }
    EXPECT_EQ(Pref(game, "Achievement4Available")["value"], 1);
    EXPECT_EQ(Pref(game, "Achievement6Available")["value"], 1);

    // Choosing another level moves the highlight and its objective; the profile waits for DRIVE.
    for (int step = 0; step < 5; ++step) Click(game, "Canvas/LevelSelectionPanel/Scroll/NextButton");
    // Five presses move it another 2000 units, from -2800 to -4800, which is index 12, the place
    // of Level13.
    EXPECT_EQ(game.Get(std::string(kRow) + ":UIRect.anchoredPosition")[0], -4800.0);
    Click(game, std::string(kRow) + "/Level13");
    EXPECT_TRUE(Active(game, std::string(kRow) + "/Level13/Highlight"));
    EXPECT_FALSE(Active(game, std::string(kRow) + "/Level8/Highlight"));
    EXPECT_EQ(Pref(game, "CurrentLevel")["value"], 7);
    EXPECT_EQ(game.QuitAndWait(), 0);
}

TEST_F(HomeE2E, FromStartUpToALevelAndBackHomeAtNormalSpeed) {
    Game game(dir.path(), {});
    SetPref(game, "LevelsUnlocked", "int", 3);
    ReachHome(game);
    Click(game, kAccept);
    OpenLevelRow(game);
    Click(game, "Canvas/LevelSelectionPanel/Scroll/NextButton");
    Click(game, "Canvas/LevelSelectionPanel/Scroll/NextButton");
    Click(game, std::string(kRow) + "/Level3");
    EXPECT_EQ(game.Get("LevelSelection.objectiveText1.text"), "Get washed at wash bay 1");
    // Sent without a step, so the loading panel and the stored index are checked as the press
    // itself leaves them. Level3 is stored as 2.
    game.Ok({{"cmd", "click"}, {"path", "Canvas/LevelSelectionPanel/PlayButton"}});
    EXPECT_TRUE(Active(game, "Canvas/LoadingPanel"));
    EXPECT_EQ(Pref(game, "CurrentLevel")["value"], 2);
    // The bar fills while the level loads in the background.
    game.Ok({{"cmd", "step"}, {"frames", 4}});
    const double progress = game.Get("Canvas/LoadingPanel/ProgressBar:Slider.value").get<double>();
    EXPECT_GT(progress, 0.0);
    EXPECT_LT(progress, 1.0);
    game.Ok({{"cmd", "step"}, {"frames", 30}});
    ASSERT_EQ(game.Ok({{"cmd", "scene"}})["name"], "game");
    EXPECT_EQ(game.Get("GameManager.currentLevel"), 2);
    EXPECT_EQ(game.Get("GameManager.currentMode"), 1);

    // Paused, then home: the menus run at normal speed again.
    game.Ok({{"cmd", "step"}, {"frames", 60}});
    Click(game, "Canvas/ObjectivePanel/Card/StartButton");
    Click(game, "Canvas/GameplayPanel/PauseButton");
    // Pausing sets the time scale to 0, and the level is left in that state, so the 1.0 read at
    // home shows that leaving restored it.
    EXPECT_EQ(game.Ok({{"cmd", "engine"}})["timeScale"], 0.0);
    Click(game, "Canvas/PausePanel/Card/HomeButton");
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    ASSERT_EQ(game.Ok({{"cmd", "scene"}})["name"], "home");
    EXPECT_EQ(game.Ok({{"cmd", "engine"}})["timeScale"], 1.0);
    EXPECT_TRUE(Active(game, "Canvas/MainPanel"));
    EXPECT_FALSE(Active(game, "Canvas/PolicyPanel"));
    EXPECT_EQ(game.QuitAndWait(), 0);
}

TEST_F(HomeE2E, EnterAndEscAloneReachALevel) {
    Game game(dir.path(), {});
    ReachHome(game);
    // Eight frames after each tap let the panel change finish before the next key, which acts on
    // whichever panel is then open.
    const auto press = [&](const char* key) {
        game.Ok({{"cmd", "key"}, {"key", key}, {"state", "tap"}});
        game.Ok({{"cmd", "step"}, {"frames", 8}});
    };
    press("Return");   // accept the consent
    EXPECT_FALSE(Active(game, "Canvas/PolicyPanel"));
    press("Escape");   // the way back from the main page asks before quitting
    EXPECT_TRUE(Active(game, "Canvas/QuitPanel"));
    press("Escape");
    EXPECT_FALSE(Active(game, "Canvas/QuitPanel"));
    press("Return");   // play
    EXPECT_TRUE(Active(game, "Canvas/ModePanel"));
    press("Escape");
    EXPECT_TRUE(Active(game, "Canvas/MainPanel"));
    // The Escape above closed the mode panel, so the four presses start again from the main page.
    for (int i = 0; i < 4; ++i) press("Return");   // play, challenge, the vehicle, drive
    EXPECT_EQ(Pref(game, "Mode")["value"], 1);
    game.Ok({{"cmd", "step"}, {"frames", 30}});
    EXPECT_EQ(game.Ok({{"cmd", "scene"}})["name"], "game");
    EXPECT_EQ(game.QuitAndWait(), 0);
}

TEST_F(HomeE2E, TheScreenshotKeyHasNothingToCaptureHeadless) {
    Game game(dir.path(), {});
    ReachHome(game);
    game.Ok({{"cmd", "key"}, {"key", "A"}, {"state", "tap"}});
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    // The whole log is searched, since other entries may come before or after the expected one.
    bool said = false;
    const json log = game.Ok({{"cmd", "drain"}, {"what", "log"}});
    for (const json& e : log["entries"]) {
        said = said || e["text"].get<std::string>().find("nothing to capture") != std::string::npos;
    }
    EXPECT_TRUE(said);
    // The counter is stored as 1 even though nothing was captured.
    EXPECT_EQ(Pref(game, "ssNo")["value"], 1);
    EXPECT_EQ(game.QuitAndWait(), 0);
}

} // namespace
} // namespace rs::test
