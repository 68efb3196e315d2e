// The ways out of a level and what they leave behind, through the real binary: the music's
// level after a quick exit from a win, one leave however often the buttons are pressed, the
// earnings banked with the win, the play time banked on every way the process ends, and a
// stored level index that names no level.

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/E2ESupport.h"

namespace rs::test {
namespace {

const char* const kWinPanel = "Canvas/MissionCompletePanel/Card/";
const char* const kFailPanel = "Canvas/MissionFailPanel/Card/";

int Pref(Game& game, const char* key) {
    return game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", key}, {"type", "int"}})["value"].get<int>();
}

void SetPref(Game& game, const char* key, int value) {
    game.Ok({{"cmd", "pref"}, {"op", "set"}, {"key", key}, {"type", "int"}, {"value", value}});
}

std::vector<json> Drained(Game& game, const std::string& name) {
    std::vector<json> out;
    const json reply = game.Ok({{"cmd", "drain"}, {"what", "analytics"}});
    for (const json& e : reply["entries"]) {
        if (e.value("name", "") == name) out.push_back(e);
    }
    return out;
}

// START pressed on the loaded level.
void Start(Game& game) {
    ASSERT_EQ(game.Ok({{"cmd", "load"}, {"scene", "game"}})["name"], "game");
    game.Ok({{"cmd", "step"}, {"frames", 30}});
    game.Ok({{"cmd", "click"}, {"path", "Canvas/ObjectivePanel/Card/StartButton"}});
    game.Ok({{"cmd", "step"}, {"frames", 2}});
}

// Onto the spot with the developer key and on to the win of a parking level.
void ParkToTheWin(Game& game) {
    game.Ok({{"cmd", "key"}, {"key", "P"}, {"state", "tap"}});
    for (int i = 0; i < 60 && game.Get("GameManager.isGameOver") != true; ++i) game.Ok({{"cmd", "step"}, {"frames", 10}});
    ASSERT_EQ(game.Get("GameManager.isGameOver"), true) << "the parking level was not won";
}

TEST(LevelExitE2E, LeavingAWinEarlyKeepsTheMusicTheEarningsAndLeavesOnce) {
    TempDir dir;
    Game game(dir.path(), {"--dev"});
    game.ChooseChallengeLevel(0);
    Start(game);
    const float music = game.Get("SoundManager.bgAudioSource.volume").get<float>();
    ASSERT_GT(music, 0.0f);
    ParkToTheWin(game);
    // Banked with the win: the coins the level brought plus its reward, before any count-up.
    const int reward = game.Get("GameManager.levelInfo.levelReward").get<int>();
    EXPECT_EQ(Pref(game, "GameEarnings"), Pref(game, "Coins") + reward);
    const int earnings = Pref(game, "GameEarnings");

    game.Ok({{"cmd", "advance"}, {"seconds", 1.2}});
    EXPECT_FLOAT_EQ(game.Get("SoundManager.bgAudioSource.volume").get<float>(), music * 0.5f);
    for (int press = 0; press < 3; ++press) {
        game.Ok({{"cmd", "click"}, {"path", std::string(kWinPanel) + "NextButton"}});
        game.Ok({{"cmd", "step"}, {"frames", 5}});
    }
    game.Ok({{"cmd", "advance"}, {"seconds", 2.5}});
    EXPECT_EQ(game.Get("GameManager.currentLevel"), 1);
    EXPECT_EQ(Pref(game, "CurrentLevel"), 1);
    EXPECT_EQ(game.Get("GameManager.isGameOver"), false);
    EXPECT_FLOAT_EQ(game.Get("SoundManager.bgAudioSource.volume").get<float>(), music);
    EXPECT_EQ(Pref(game, "GameEarnings"), earnings);
    EXPECT_EQ(game.QuitAndWait(), 0);
}

TEST(LevelExitE2E, RepeatedPressesDuringTheLeaveStepDoNothing) {
    TempDir dir;
    Game game(dir.path(), {"--dev"});
    game.ChooseChallengeLevel(3);
    Start(game);
    game.Ok({{"cmd", "key"}, {"key", "O"}, {"state", "tap"}});
    game.Ok({{"cmd", "advance"}, {"seconds", 2.2}});
    ASSERT_EQ(game.Get("GameManager.missionFailPanel.activeSelf"), true);
    Drained(game, "");
    game.Ok({{"cmd", "click"}, {"path", std::string(kFailPanel) + "RestartButton"}});
    game.Ok({{"cmd", "step"}, {"frames", 5}});
    game.Ok({{"cmd", "click"}, {"path", std::string(kFailPanel) + "RestartButton"}});
    game.Ok({{"cmd", "click"}, {"path", std::string(kFailPanel) + "HomeButton"}});
    game.Ok({{"cmd", "step"}, {"frames", 5}});
    EXPECT_EQ(Drained(game, "level_restart").size(), 1u);
    game.Ok({{"cmd", "advance"}, {"seconds", 2.5}});
    // The first press decided: the level again, not the home scene.
    EXPECT_EQ(game.Ok({{"cmd", "scene"}})["name"], "game");
    EXPECT_EQ(game.Get("GameManager.currentLevel"), 3);
    EXPECT_EQ(game.QuitAndWait(), 0);
}

TEST(LevelExitE2E, AStoredLevelWithoutATemplateIsPlayedAsLevelZeroEverywhere) {
    TempDir dir;
    Game game(dir.path(), {"--dev"});
    game.ChooseChallengeLevel(40);
    SetPref(game, "LevelsUnlocked", 5);
    Start(game);
    EXPECT_EQ(game.Get("GameManager.currentLevel"), 0);
    const auto starts = Drained(game, "level_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["params"]["level_no"], 0);
    ParkToTheWin(game);
    // Level 0 with five unlocked unlocks nothing, as any replay of an early level.
    EXPECT_EQ(Pref(game, "LevelsUnlocked"), 5);
    EXPECT_TRUE(Drained(game, "content_unlock").empty());
    EXPECT_EQ(game.QuitAndWait(), 0);
}

// Every way the process ends banks the running level's play time before the last commit.
class PlayTimeE2E : public ::testing::TestWithParam<int> {};

TEST_P(PlayTimeE2E, IsBankedWhenTheGameEnds) {
    const int how = GetParam();
    TempDir dir;
    {
        Game game(dir.path(), {});
        game.ChooseChallengeLevel(3);
        Start(game);
        std::this_thread::sleep_for(std::chrono::milliseconds(2600));
        if (how == 0) {
            EXPECT_EQ(game.QuitAndWait(), 0);
        } else {
            ASSERT_TRUE(game.process().Signal(how));
            EXPECT_EQ(game.WaitExit(), 0);
        }
    }
    Game again(dir.path(), {});
    EXPECT_GE(Pref(again, "GameTime"), 2) << "ended by " << (how == 0 ? "quit" : strsignal(how));
    EXPECT_EQ(again.QuitAndWait(), 0);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, PlayTimeE2E, ::testing::Values(0, SIGTERM, SIGINT), [](const auto& info) {
    return std::string(info.param == 0 ? "Quit" : info.param == SIGTERM ? "Sigterm" : "Sigint");
});

TEST(LevelExitE2E, EachLevelRunsTheTrafficItsDataGives) {
    TempDir dir;
    Game game(dir.path(), {});
    struct Case {
        int level, traffic;
    };
    for (const Case c : {Case{4, 0}, Case{5, 2}, Case{20, 7}, Case{34, 11}}) {
        game.ChooseChallengeLevel(c.level);
        Start(game);
        EXPECT_EQ(game.Get("TrafficSystem.maxVehicles"), c.traffic) << "level " << c.level;
    }
    EXPECT_EQ(game.QuitAndWait(), 0);
}

TEST(LevelExitE2E, AHitShakesTheFollowCamera) {
    TempDir dir;
    Game game(dir.path(), {});
    game.ChooseChallengeLevel(5);
    Start(game);
    // Wait for a car, then put ours across its path a few metres ahead of it.
    json car;
    for (int i = 0; i < 20 && car.is_null(); ++i) {
        game.Ok({{"cmd", "advance"}, {"seconds", 0.5}});
        if (game.Get("TrafficSystem.vehicleCount").get<int>() > 0) car = game.Get("TrafficSystem.vehicles.0");
    }
    ASSERT_FALSE(car.is_null()) << "no traffic came";
    EXPECT_EQ(game.Get("CameraShake.shaking"), false);
    const json at = game.Get(car.get<std::string>() + ":transform.position");
    game.Ok({{"cmd", "set"}, {"target", "GameManager.vehicleTransform.position"}, {"value", at}});
    for (int i = 0; i < 30 && game.Get("GameManager.hitCounter") == 0; ++i) game.Ok({{"cmd", "step"}, {"frames", 1}});
    ASSERT_EQ(game.Get("GameManager.hitCounter"), 1);
    EXPECT_EQ(game.Get("CameraShake.shaking"), true);
    EXPECT_EQ(game.Get("GameManager.hitText.text"), "1 / 2");
    EXPECT_EQ(game.QuitAndWait(), 0);
}

} // namespace
} // namespace rs::test
