// The daily calendar through the real binary: its time from a world-clock service on loopback,
// the claims of two days (the second brought on by the developer's clock buttons) and the
// doubled prize asked for, all by clicks on what a player sees.

#include <fstream>
#include <string>

#include "e2e/E2ESupport.h"
#include "platform/net/LoopbackServer.h"

namespace rs::test {
namespace {

// Runs the game against a loopback clock that always gives the same time, so the calendar's first
// day doesn't depend on the machine's date. The fixture writes the config before the test body
// starts the game; the test then waits for the calendar to initialise, claims, advances a day and
// claims again. Results are read back as prefs, object state and analytics events.
constexpr const char* kPanel = "DailyRewards/DailyRewardsPanel";
constexpr const char* kClaim = "DailyRewards/DailyRewardsPanel/Card/ClaimButton";

class DailyRewardsE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty path means the temporary folder couldn't be made; config.json would then land
        // in the working directory. A fatal failure here keeps the test body from running.
        ASSERT_FALSE(dir.path().empty());
        clock.server.Get("/now", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(R"({"currentDateTime":"2026-12-24T10:00+01:00","dayOfTheWeek":"Thursday"})",
                            "application/json");
        });
        // The stream closes when SetUp returns, so the file is complete before the game is
        // launched.
        std::ofstream config(dir.path() / "config.json");
        config << R"({"worldClockUrl":")" << clock.Url("/now") << R"(","useWorldClockApi":true,"dailyRewardsDebug":true})";
    }
    static void Click(Game& game, const std::string& path) {
        game.Ok({{"cmd", "click"}, {"path", path}});
        game.Ok({{"cmd", "step"}, {"frames", 2}});
    }
    static int PrefInt(Game& game, const char* key) {
        return game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", key}, {"type", "int"}})["value"].get<int>();
    }

    TempDir dir;
    LoopbackServer clock;
    // Atomic because the server's thread increments it while the test thread reads it.
    std::atomic<int> hits{0};
};

TEST_F(DailyRewardsE2E, TwoDaysClaimedOnTheWorldClockAndTheDoublingAskedFor) {
    Game game(dir.path(), {});
    game.Ok({{"cmd", "step"}, {"frames", 3}});
    Click(game, "Canvas/PolicyPanel/Card/AcceptButton");
    // The sleep gives the HTTP reply real time to arrive and the step gives the game a frame to
    // notice it. 600 rounds allow at least 3 seconds.
    for (int i = 0; i < 600 && game.Get("DailyRewards.isInitialized") != true; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        game.Ok({{"cmd", "step"}, {"frames", 1}});
    }
    ASSERT_EQ(game.Get("DailyRewards.isInitialized"), true);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(game.Get("DailyRewards.worldClock.dayOfTheWeek"), "Thursday");
    EXPECT_EQ(game.Get(std::string(kPanel) + ":activeSelf"), true);
    EXPECT_EQ(game.Get("DailyRewards/DailyRewardsPanel/Card/Debug:activeSelf"), true);
    EXPECT_EQ(game.Get("DailyRewardsInterface.textTimeDue.text"), "You can claim your reward!");

    Click(game, kClaim);
    EXPECT_EQ(PrefInt(game, "LastReward"), 1);
    EXPECT_EQ(game.Get("DatabaseManager.coins"), 5000);
    EXPECT_EQ(game.Get("DailyRewards/RewardPopup/Card/Message:Text.text"), "You Got 5000 Coins");
    Click(game, "DailyRewards/RewardPopup/Card/CloseButton");
    EXPECT_EQ(game.Get("DailyRewardsInterface.textTimeDue.text"), "Next Daily Reward in 24:00:00");

    Click(game, "DailyRewards/DailyRewardsPanel/Card/Debug/AdvanceDayButton");
    Click(game, kClaim);
    EXPECT_EQ(PrefInt(game, "LastReward"), 2);
    // Coins add up: 5000 from the first day plus 10000 from the second.
    EXPECT_EQ(game.Get("DatabaseManager.coins"), 15000);
    // Empties the events gathered so far, so a match below can only come from the doubling click.
    game.Ok({{"cmd", "drain"}, {"what", "analytics"}});
    Click(game, "DailyRewards/RewardPopup/Card/DoubleRewardButton");
    EXPECT_EQ(PrefInt(game, "IsDailyReward"), 1);
    bool asked = false;
    // Copied out of the temporary reply, which would be gone by the time the loop ran.
    const json events = game.Ok({{"cmd", "drain"}, {"what", "analytics"}})["entries"];
    for (const json& e : events) {
        asked |= e.value("name", "") == "rewarded_video_ads" && e["params"].value("reward", "") == "double_daily_reward";
    }
    EXPECT_TRUE(asked) << events.dump();
    EXPECT_EQ(game.QuitAndWait(), 0);
}

} // namespace
} // namespace rs::test
