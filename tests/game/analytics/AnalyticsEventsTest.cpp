/*
 * Checks the name and parameters AnalyticsEvents reports for game events, table by table. Each row
 * makes one call, drains the "analytics" record and compares the single event found there with the
 * row's expectation. Draining inside the loop keeps rows apart, since an event left behind would
 * be counted against the next row. The first table covers level, unlock, rating and purchase
 * events; the second crosses rewarded video offers with both availability values.
 */
#include <functional>

#include "game/GameTestSupport.h"
#include "game/analytics/AnalyticsEvents.h"

namespace rs::test {
namespace {

using Events = GameTest;
using Offer = AnalyticsEvents::RewardedOffer;

// Compares whole params objects, so an extra key fails just as a missing one does. Spellings are
// part of the contract: level_start uses level_no while level_fail uses levelNo, and purchase_Item
// keeps its capital.
TEST_F(Events, EveryEventCarriesExactlyItsNamesKeysAndValues) {
    struct Case {
        const char* what;
        // Holds the call back until the loop runs it; a direct call here would record its event
        // while the table is still being built.
        std::function<void()> report;
        // Nested braces become a JSON object when every element is a pair that starts with a
        // string. Empty braces would give null, hence the explicit object() in the unknown-mode
        // row.
        nlohmann::json expected;   // name and params
    };
    // Mode 0 hides the level: LevelStart(0, 3) reports -1, and LevelFail(0, 7, 0) reports -1 with
    // free_mode_time_up whichever reason is passed. Mode 2 still sends the event, with empty
    // params. A declined rating drops its stars, so RateUs(false, 5) reports 0.
    const Case cases[] = {
        {"challenge start", [] { AnalyticsEvents::LevelStart(1, 3); },
         {{"name", "level_start"}, {"params", {{"level_no", 3}, {"game_mode", "challenge_mode"}}}}},
        {"free start", [] { AnalyticsEvents::LevelStart(0, 3); },
         {{"name", "level_start"}, {"params", {{"level_no", -1}, {"game_mode", "free_mode"}}}}},
        {"start in an unknown mode", [] { AnalyticsEvents::LevelStart(2, 3); },
         {{"name", "level_start"}, {"params", nlohmann::json::object()}}},
        {"finish", [] { AnalyticsEvents::LevelFinish(5, 42); },
         {{"name", "level_finish"}, {"params", {{"level_no", 5}, {"time_left", 42}}}}},
        {"unlock", [] { AnalyticsEvents::ContentUnlock(6); },
         {{"name", "content_unlock"}, {"params", {{"LevelsUnlocked", 6}}}}},
        {"crash", [] { AnalyticsEvents::LevelFail(1, 7, 0); },
         {{"name", "level_fail"}, {"params", {{"levelNo", 7}, {"reason", "crash"}}}}},
        {"time up", [] { AnalyticsEvents::LevelFail(1, 7, 1); },
         {{"name", "level_fail"}, {"params", {{"levelNo", 7}, {"reason", "time_up"}}}}},
        {"free-mode crash", [] { AnalyticsEvents::LevelFail(0, 7, 0); },
         {{"name", "level_fail"}, {"params", {{"levelNo", -1}, {"reason", "free_mode_time_up"}}}}},
        {"free-mode time up", [] { AnalyticsEvents::LevelFail(0, 0, 1); },
         {{"name", "level_fail"}, {"params", {{"levelNo", -1}, {"reason", "free_mode_time_up"}}}}},
        {"restart", [] { AnalyticsEvents::LevelRestart(2); },
         {{"name", "level_restart"}, {"params", {{"level_no", 2}}}}},
        {"rate now", [] { AnalyticsEvents::RateUs(true, 4); },
         {{"name", "rate_us"}, {"params", {{"action", true}, {"rate_result", 4}}}}},
        {"rate later", [] { AnalyticsEvents::RateUs(false, 5); },
         {{"name", "rate_us"}, {"params", {{"action", false}, {"rate_result", 0}}}}},
        {"purchase", [] { AnalyticsEvents::PurchaseItem("Pickup", 3000, 250); },
         {{"name", "purchase_Item"},
          {"params", {{"item_name", "Pickup"}, {"item_price", 3000}, {"current_amount", 250}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.report();
        const auto events = Recorder::Drain("analytics");
        // Has to be an ASSERT, because the lines below index events[0] and must not run on an
        // empty list.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["name"], c.expected["name"]);
        EXPECT_EQ(events[0]["params"], c.expected["params"]);
    }
}

TEST_F(Events, RewardedVideoRequestsUseThePlacementAndRewardOfTheirOffer) {
    struct Case {
        Offer offer;
        const char* placement;
        const char* reward;
    };
    // GameplayCoins and StoreCoins share a reward name, so placement alone tells their events
    // apart.
    const Case cases[] = {
        {Offer::AddTime, "gameplay", "add_time"},
        {Offer::DoubleReward, "gameplay", "double_reward"},
        {Offer::FreeStickers, "gameplay", "free_stickers"},
        {Offer::GameplayCoins, "gameplay", "coins_watch_video"},
        {Offer::StoreCoins, "store", "coins_watch_video"},
        {Offer::DoubleDailyReward, "double_reward", "double_daily_reward"},
    };
    for (const Case& c : cases) {
        // An unavailable ad is reported too: the event is the same apart from status, which
        // carries the flag as a boolean.
        for (bool available : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.reward << " available " << available);
            AnalyticsEvents::RewardedVideoAds(c.offer, available);
            const auto events = Recorder::Drain("analytics");
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0]["name"], "rewarded_video_ads");
            EXPECT_EQ(events[0]["params"], (nlohmann::json{{"ad_type", "rewarded_ad"},
                                                           {"placement", c.placement},
                                                           {"reward", c.reward},
                                                           {"status", available}}));
        }
    }
}

} // namespace
} // namespace rs::test
