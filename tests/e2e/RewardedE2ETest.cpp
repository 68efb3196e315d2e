// Rewarded videos through the real binary and its simulated networks: the coin store pays a
// pack for a video watched to the end and nothing for a skipped one, and a level's continue
// offer revives a failed level with a minute on the clock.

#include <string>

#include "e2e/E2ESupport.h"

namespace rs::test {
namespace {

void Step(Game& game, int frames) { game.Ok({{"cmd", "step"}, {"frames", frames}}); }
void Click(Game& game, const std::string& path) {
    game.Ok({{"cmd", "click"}, {"path", path}});
    Step(game, 2);
}
int Coins(Game& game) { return game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "Coins"}})["value"].get<int>(); }
std::vector<std::string> Toasts(Game& game) {
    std::vector<std::string> out;
    const json drained = game.Ok({{"cmd", "drain"}, {"what", "toasts"}});
    for (const json& t : drained["entries"]) out.push_back(t.value("text", ""));
    return out;
}
// Which network's video is on screen; empty when none.
std::string Showing(Game& game) {
    const json showing = game.Ok({{"cmd", "ads"}})["showing"];
    return showing.is_object() ? showing.value("network", "") + " " + showing.value("format", "") : "";
}

class RewardedE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
    TempDir dir;
};

TEST_F(RewardedE2E, TheStorePaysForAWatchedVideoAndNotForASkippedOne) {
    Game game(dir.path(), {"--scene", "home", "--ads", "on"});
    game.Ok({{"cmd", "net"}, {"reachable", true}});   // adverts need a route, whatever the test machine has
    game.Ok({{"cmd", "pref"}, {"op", "set"}, {"key", "PrivacyPolicy"}, {"type", "int"}, {"value", 1}});
    // No interstitial comes between the clicks; only the engine ad service has videos, so a
    // skip is answered by its show result.
    game.Ok({{"cmd", "ads"}, {"format", "interstitial"}, {"fill", false}});
    for (const char* network : {"admob", "applovin"}) {
        game.Ok({{"cmd", "ads"}, {"network", network}, {"format", "rewarded"}, {"fill", false}});
    }
    game.Ok({{"cmd", "load"}, {"scene", "home"}});
    game.Ok({{"cmd", "advance"}, {"seconds", 3}});
    Click(game, "Canvas/MainPanel/StoreButton");
    ASSERT_EQ(game.Get("Canvas/StorePanel/Card/Pack2/Progress:Text.text"), "0 / 5");

    Click(game, "Canvas/StorePanel/Card/Pack1/WatchButton");
    ASSERT_EQ(Showing(game), "engine rewarded");
    game.Refused({{"cmd", "click"}, {"path", "Canvas/StorePanel/Card/Pack2/WatchButton"}});   // under the video
    game.Ok({{"cmd", "ads"}, {"action", "finish"}});
    Step(game, 3);
    EXPECT_EQ(Coins(game), 1000);
    EXPECT_EQ(game.Get("Canvas/StorePanel/Card/CoinsBox/Coins:Text.text"), "1000");
    Toasts(game);

    game.Ok({{"cmd", "advance"}, {"seconds", 3}});   // the next video loads
    Click(game, "Canvas/StorePanel/Card/Pack2/WatchButton");
    ASSERT_EQ(Showing(game), "engine rewarded");
    game.Ok({{"cmd", "advance"}, {"seconds", 5.5}});
    game.Ok({{"cmd", "click"}, {"path", "AdOverlay/FullScreen/TopBar/SkipButton"}});
    Step(game, 3);
    EXPECT_EQ(Showing(game), "");
    EXPECT_EQ(Toasts(game), std::vector<std::string>{"try again to get reward"});
    EXPECT_EQ(game.Get("Canvas/StorePanel/Card/Pack2/Progress:Text.text"), "0 / 5");
    EXPECT_EQ(Coins(game), 1000);

    Click(game, "Canvas/StorePanel/Card/CloseButton");
    EXPECT_EQ(game.Get("Canvas/MainPanel/CoinsBox/Value:Text.text"), "1000") << "the main page shows what the store paid";
    bool reported = false;
    const json analytics = game.Ok({{"cmd", "drain"}, {"what", "analytics"}});
    for (const json& e : analytics["entries"]) {
        reported = reported || (e.value("name", "") == "rewarded_video_ads" && e["params"].value("placement", "") == "store");
    }
    EXPECT_TRUE(reported);
    EXPECT_EQ(game.QuitAndWait(), 0);
}

TEST_F(RewardedE2E, TheContinueOfferRevivesAFailedLevelWithAMinute) {
    Game game(dir.path(), {"--scene", "home", "--ads", "on"});
    game.Ok({{"cmd", "net"}, {"reachable", true}});
    game.ChooseChallengeLevel(0);
    game.Ok({{"cmd", "load"}, {"scene", "game"}});
    game.Ok({{"cmd", "advance"}, {"seconds", 3}});
    Click(game, "Canvas/ObjectivePanel/Card/StartButton");
    game.Ok({{"cmd", "set"}, {"target", "GameManager.timeLeft"}, {"value", 0}});
    game.Ok({{"cmd", "advance"}, {"seconds", 3}});
    ASSERT_EQ(game.Get("GameManager.missionFailPanel.activeSelf"), true);

    Click(game, "Canvas/MissionFailPanel/Card/ContinueOffer/ContinueButton");
    ASSERT_NE(Showing(game), "") << "a video plays";
    game.Ok({{"cmd", "ads"}, {"action", "finish"}});
    Step(game, 3);
    EXPECT_EQ(game.Get("GameManager.isGameOver"), false);
    EXPECT_EQ(game.Get("GameManager.timeLeft"), 60);
    EXPECT_EQ(game.Get("GameManager.gameplayPanel.activeSelf"), true);
    game.Ok({{"cmd", "advance"}, {"seconds", 3}});
    EXPECT_LT(game.Get("GameManager.timeLeft").get<int>(), 60) << "the clock runs again";
    EXPECT_EQ(game.QuitAndWait(), 0);
}

} // namespace
} // namespace rs::test
