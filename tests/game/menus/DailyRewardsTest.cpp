/*
 * Runs the daily reward calendar on a controlled clock and a stored last claim, then checks which
 * day is offered, what a claim pays and what the panel shows. A claim raises onClaimPrize, through
 * which the main menu pays, and the interface renews its tiles and countdown. The store has to be
 * written before the calendar is made, and frames must run before it is read, because its clock is
 * set later. The closing tests take the time from a loopback HTTP server. Calendar, preferences
 * and events are static, so tests that repeat a run clear them in between.
 */
#include <string>
#include <vector>

#include "game/ads/Data_QV.h"
#include "game/menus/CalendarTime.h"
#include "game/menus/DailyRewards.h"
#include "game/menus/DailyRewardsInterface.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenusFixture.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"

namespace rs::test {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// A text that does not parse records a failure and yields a default time, so the empty optional is
// not dereferenced. ASSERT cannot be used here because the function returns a value.
CalendarTime At(const char* roundTrip) {
    const std::optional<CalendarTime> t = CalendarTime::ParseRoundTrip(roundTrip);
    EXPECT_TRUE(t) << roundTrip;
    return t.value_or(CalendarTime{});
}

// Day n is entry n - 1. Days 3, 5 and 7 are vehicles and the rest are coins, which decides where
// doubling is offered.
std::vector<Reward> Prizes() {
    return {{"Coins", 5000, "Day one"},  {"Coins", 10000, "Day two"}, {"Car", 1, "Day three"},
            {"Coins", 20000, "Day four"}, {"Car", 1, "Day five"},      {"Coins", 50000, "Day six"},
            {"Car", 1, "Day seven"}};
}

// A calendar with its panel on plain objects, a main menu that pays the prizes, and a device
// clock that stands still at `deviceNow` (Berlin in winter) unless a test moves it.
class DailyRewardsTest : public MenusTest {
protected:
    DailyRewardsTest() {
        // The clock reads `deviceNow` on every call, so a test moves time by assigning to that
        // field.
        CalendarTime::UseDeviceClock({[this] { return deviceNow.utc(); }, [](CalendarTime::Instant) { return minutes{60}; }});
    }
    // The installed clock refers to this fixture and must not outlive it.
    ~DailyRewardsTest() override { CalendarTime::UseDeviceClock({}); }

    // Makes the calendar; its clock is set in a later frame.
    void MakeCalendar(bool withMenu = true, const std::string& worldClockUrl = {}) {
        if (withMenu) MakeMenu();
        BuildScope build;
        GameObject* root = GameObject::Create("Calendar");
        calendar = root->AddComponent<DailyRewards>();
        calendar->useWorldClockApi = !worldClockUrl.empty();
        calendar->worldClockUrl = worldClockUrl;
        // Short limits keep the failure tests quick: four tries of at most 2 seconds come to 8
        // seconds of requests, well within the 60 seconds RunUntilInitialized allows.
        calendar->worldClockRequest.connectTimeoutSeconds = 1;
        calendar->worldClockRequest.totalTimeoutSeconds = 2;
        calendar->worldClockRequest.lowSpeedSeconds = 1;
        calendar->rewards = Prizes();
        ui = root->AddComponent<DailyRewardsInterface>();
        ui->dailyRewardPanel = Panel("Panel", true);
        ui->panelDebug = Panel("Debug", true);
        ui->panelReward = Panel("Popup");
        ui->textReward = Label("PopupText");
        ui->buttonClaim = GameObject::Create("Claim")->AddComponent<Button>();
        ui->buttonClaimGo = ui->buttonClaim->gameObject();
        ui->buttonClose = GameObject::Create("Close")->AddComponent<Button>();
        ui->buttonCloseGo = ui->buttonClose->gameObject();
        ui->buttonCloseReward = GameObject::Create("PopupClose")->AddComponent<Button>();
        ui->textTimeDue = Label("TimeDue");
        ui->doubleRewardButton = Panel("Double");
        for (int day = 1; day <= 7; ++day) {
            auto* tile = GameObject::Create("Day" + std::to_string(day))->AddComponent<DailyRewardUI>();
            // Tile days count from 1 while the list counts from 0, so States()[0] is day 1.
            tile->day = day;
            tile->hover = Panel("Hover" + std::to_string(day));
            ui->dailyRewardsUI.push_back(tile);
        }
    }
    void MakeMenu() {
        MakeLongLived();
        menu = Make<MainMenu>("MainMenu", [](MainMenu& m) { m.coinsText = Label("Coins"); });
    }
    void Settle() { Frames(2); }

    // Writes the two keys that a new calendar reads at its start, so this goes before
    // MakeCalendar.
    void Store(int lastReward, const CalendarTime& when) {
        Prefs::SetInt("LastReward", lastReward);
        Prefs::SetString("LastRewardTime", when.ToRoundTrip());
    }
    std::vector<DailyRewardState> States() const {
        std::vector<DailyRewardState> out;
        for (const auto& t : ui->dailyRewardsUI) out.push_back(t->state);
        return out;
    }
    std::string TimeDue() const { return ui->textTimeDue->text(); }

    // The seconds are deliberately off the minute, so that a claim time cut to 10:00:00 can be
    // told from one stored as it is.
    CalendarTime deviceNow = At("2026-12-24T10:00:37.5000000+01:00");
    DailyRewards* calendar = nullptr;
    DailyRewardsInterface* ui = nullptr;
    MainMenu* menu = nullptr;
};


using S = DailyRewardState;

TEST_F(DailyRewardsTest, FirstLaunchWaitsOnDayOneAndTheClaimStoresTheMinute) {
    MakeCalendar();
    EXPECT_FALSE(calendar->isInitialized) << "the clock is set a frame after the calendar is made";
    Settle();
    ASSERT_TRUE(calendar->isInitialized);
    EXPECT_EQ(calendar->availableReward, 1);
    EXPECT_TRUE(ui->dailyRewardPanel->activeSelf());
    EXPECT_FALSE(ui->panelDebug->activeSelf()) << "no debug buttons unless asked for";
    EXPECT_EQ(States(), (std::vector<S>{S::UNCLAIMED_AVAILABLE, S::UNCLAIMED_UNAVAILABLE, S::UNCLAIMED_UNAVAILABLE,
                                        S::UNCLAIMED_UNAVAILABLE, S::UNCLAIMED_UNAVAILABLE, S::UNCLAIMED_UNAVAILABLE,
                                        S::UNCLAIMED_UNAVAILABLE}));
    EXPECT_TRUE(ui->dailyRewardsUI[0]->hover->activeSelf());
    EXPECT_FALSE(ui->dailyRewardsUI[1]->hover->activeSelf());
    EXPECT_TRUE(ui->buttonClaimGo->activeSelf());
    EXPECT_FALSE(ui->buttonCloseGo->activeSelf());
    EXPECT_EQ(TimeDue(), "You can claim your reward!");

    std::vector<int> claimed;
    // The event is static and the listener refers to a local, hence the Remove at the end of the
    // test.
    const uint64_t listener = DailyRewards::onClaimPrize.Add([&](int day) { claimed.push_back(day); });
    ui->buttonClaim->Click();
    EXPECT_EQ(claimed, std::vector<int>{1});
    EXPECT_EQ(Prefs::GetInt("LastReward"), 1);
    EXPECT_EQ(Prefs::GetString("LastRewardTime"), "2026-12-24T10:00:00.0000000+01:00");
    EXPECT_EQ(DatabaseManager::instance->GetCoins(), 5000) << "the main menu pays the claim";
    EXPECT_EQ(menu->coinsText->text(), "5000");
    EXPECT_TRUE(ui->panelReward->activeSelf());
    EXPECT_EQ(ui->textReward->text(), "Day one");
    EXPECT_TRUE(ui->doubleRewardButton->activeSelf());
    EXPECT_EQ(calendar->availableReward, 0);
    EXPECT_EQ(States()[0], S::CLAIMED);
    EXPECT_TRUE(ui->buttonCloseGo->activeSelf());
    // The countdown starts from the whole minute. Measured from the 37.5 seconds on the device
    // clock it would read 23:59:22.
    EXPECT_EQ(TimeDue(), "Next Daily Reward in 24:00:00");
    Frames(60);
    EXPECT_EQ(TimeDue(), "Next Daily Reward in 23:59:59");

    ui->buttonCloseReward->Click();
    EXPECT_FALSE(ui->panelReward->activeSelf());
    EXPECT_TRUE(ui->dailyRewardPanel->activeSelf()) << "keepOpen leaves the calendar up";

    // Nothing is available after the first claim, so this call logs an error and raises no event,
    // and `claimed` keeps its single entry.
    calendar->ClaimPrize();
    EXPECT_TRUE(Log::Contains("Error! The player is trying to claim the same reward twice."));
    EXPECT_EQ(claimed, std::vector<int>{1});
    DailyRewards::onClaimPrize.Remove(listener);
}

TEST_F(DailyRewardsTest, TheNextDayComesAtTheMinuteOfTheLastClaim) {
    // From 10:00 to 09:59 the next day is 23 hours and 59 minutes. That is logged as 23 whole
    // hours, counts as no whole day and leaves one minute to wait.
    Store(1, At("2026-12-23T10:00:00.0000000+01:00"));
    deviceNow = At("2026-12-24T09:59:00.0000000+01:00");
    MakeCalendar();
    Settle();
    EXPECT_EQ(calendar->availableReward, 0);
    EXPECT_TRUE(Log::Contains("Last claim was 23 hours ago."));
    EXPECT_FALSE(ui->readyToClaim);
    EXPECT_EQ(TimeDue(), "Next Daily Reward in 00:01:00");
    EXPECT_EQ(States()[0], S::CLAIMED);
    EXPECT_TRUE(ui->buttonCloseGo->activeSelf());

    // A minute of real time, paused game or not.
    Time::SetTimeScale(0.0f);
    // Each frame is a step of one second. The time scale is 0, so the countdown has to run on
    // unscaled time: 59 steps leave one second, and the two that follow carry it past zero.
    Frames(59, 1.0f);
    EXPECT_EQ(calendar->availableReward, 0);
    EXPECT_EQ(TimeDue(), "Next Daily Reward in 00:00:01");
    Frames(2, 1.0f);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(calendar->availableReward, 2);
    EXPECT_TRUE(ui->readyToClaim);
    EXPECT_EQ(TimeDue(), "You can claim your reward!");
    EXPECT_EQ(States()[1], S::UNCLAIMED_AVAILABLE);
    EXPECT_TRUE(Log::Contains("Player can claim prize 2"));
}

TEST_F(DailyRewardsTest, TheStreakGoesByWholeDaysEitherWayRound) {
    struct Case {
        const char* what;
        int lastReward;
        hours sinceClaim;
        int available;
        int claimedTiles;
    };
    // The gap is cut to whole days and its sign is dropped. 47 hours is one day, so day 3 leads to
    // day 4, while 48 hours is two days and starts again at day 1. A clock set back 30 hours also
    // counts as one day, so day 2 leads to day 3. Day 7 has no successor and leads to day 1. A
    // restart clears the claimed tiles, whereas a claim made too soon keeps them and offers 0.
    const Case cases[] = {
        {"23 h: too soon", 3, hours{23}, 0, 3},
        {"47 h: the next day", 3, hours{47}, 4, 3},
        {"48 h: a missed day starts again", 3, hours{48}, 1, 0},
        {"a week away", 5, hours{24 * 7}, 1, 0},
        {"after day 7", 7, hours{30}, 1, 0},
        {"clock set back 30 h counts one day", 2, hours{-30}, 3, 2},
        {"clock set back 10 h", 2, hours{-10}, 0, 2},
        {"clock set back 50 h", 2, hours{-50}, 1, 0},
    };
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        // Counting from the whole minute makes the 48-hour case exact. Negative hours put the
        // stored claim in the future: -30 stores a time 30 hours ahead.
        Store(c.lastReward, deviceNow.FloorToMinute() + std::chrono::duration_cast<CalendarTime::Ticks>(-c.sinceClaim));
        MakeCalendar(false);
        Settle();
        EXPECT_EQ(calendar->availableReward, c.available) << c.what;
        int claimedTiles = 0;
        for (S s : States()) claimedTiles += s == S::CLAIMED;
        EXPECT_EQ(claimedTiles, c.claimedTiles) << c.what;
        EXPECT_EQ(Prefs::GetInt("LastReward"), c.lastReward) << c.what << ": the store keeps the day until a claim";
        // A live calendar would make the next round's copy remove itself, so this one is destroyed
        // and a frame runs before the loop goes on.
        Destroy(calendar->gameObject());
        Frames(1);
    }
}

TEST_F(DailyRewardsTest, ACountdownLongerThanADayShowsItsWholeHours) {
    // A claim stored 10 hours ahead falls due 24 hours after that, so 34 hours remain. The hours
    // are not wrapped at 24.
    Store(2, deviceNow.FloorToMinute() + std::chrono::duration_cast<CalendarTime::Ticks>(hours{10}));
    MakeCalendar(false);
    Settle();
    EXPECT_EQ(TimeDue(), "Next Daily Reward in 34:00:00");
    // A negative remainder is shown as zero.
    EXPECT_EQ(DailyRewardsInterface::TimeDueText(-5), "Next Daily Reward in 00:00:00");
}

TEST_F(DailyRewardsTest, CoinDaysCanBeDoubledOnceVehicleDaysNot) {
    struct Case {
        int day;
        bool button;
        int extraCoins;
        const char* text;
    };
    // The text names the doubled total, while `extraCoins` holds the second half alone. There is
    // no menu in this test to pay the first half, so day 1 shows "10000" but leaves 5000 in the
    // balance.
    const Case cases[] = {{1, true, 5000, "You Got 10000 Coins"}, {2, true, 10000, "You Got 20000 Coins"},
                          {3, false, 0, "Day three"},             {4, true, 20000, "You Got 40000 Coins"},
                          {5, false, 0, "Day five"},              {6, true, 50000, "You Got 100000 Coins"},
                          {7, false, 0, "Day seven"}};
    MakeLongLived();
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        // 25 hours is one whole day, so storing the day before makes `c.day` the one on offer. For
        // day 1 the store stays empty.
        if (c.day > 1) Store(c.day - 1, deviceNow.FloorToMinute() + CalendarTime::Ticks{-hours{25}});
        DatabaseManager::instance->coins = 0;
        MakeCalendar(false);
        Settle();
        ASSERT_EQ(calendar->availableReward, c.day);
        calendar->ClaimPrize();
        // The claimed day is still known here although the claim has used up the available reward.
        EXPECT_EQ(calendar->tempDay, c.day);
        EXPECT_EQ(ui->doubleRewardButton->activeSelf(), c.button) << "day " << c.day;

        // A finished video comes back through the hand-back, which pays the calendar while its
        // doubling is pending.
        Prefs::SetInt("IsDailyReward", 1);
        EXPECT_EQ(Data_QV::RewardedAdWatched(), Data_QV::Receiver::DailyCalendar);
        EXPECT_EQ(Prefs::GetInt("IsDailyReward"), 0);
        EXPECT_EQ(DatabaseManager::instance->GetCoins(), c.extraCoins) << "day " << c.day;
        EXPECT_EQ(ui->textReward->text(), c.text) << "day " << c.day;
        EXPECT_FALSE(ui->doubleRewardButton->activeSelf());
        // The flag is raised again with no new claim behind it, so the second hand-back must leave
        // the balance as it was.
        Prefs::SetInt("IsDailyReward", 1);   // a video left pending from before
        Data_QV::RewardedAdWatched();
        EXPECT_EQ(DatabaseManager::instance->GetCoins(), c.extraCoins) << "day " << c.day << ": one doubling per claim";
        Destroy(calendar->gameObject());
        Frames(1);
    }
}

TEST_F(DailyRewardsTest, TheDoubleRewardButtonAsksForAVideoAndRemembersIt) {
    MakeCalendar();
    Settle();
    calendar->ClaimPrize();
    // The claim may have recorded events of its own. Emptying the recorder first means that the
    // single event found below belongs to WatchVideo.
    Recorder::Drain("analytics");
    calendar->WatchVideo();
    // No video front end is registered in this test, so no video comes back to clear the flag, and
    // the log line below is the evidence that one was asked for.
    EXPECT_EQ(Prefs::GetInt("IsDailyReward"), 1) << "pending until a video comes back";
    EXPECT_TRUE(Log::Contains("RewardedAdsController: none registered")) << "asked the video front end";
    const auto events = Recorder::Drain("analytics");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "rewarded_video_ads");
    EXPECT_EQ(events[0]["params"]["placement"], "double_reward");
    EXPECT_EQ(events[0]["params"]["reward"], "double_daily_reward");
    EXPECT_EQ(events[0]["params"]["ad_type"], "rewarded_ad");
}

TEST_F(DailyRewardsTest, AnUnreadableClaimTimeCountsAsNeverClaimedUntilTheNextClaim) {
    Prefs::SetInt("LastReward", 4);
    // The stored day 4 is worth nothing without a readable time, so the calendar works with a last
    // reward of 0 and offers day 1. Both keys keep their old content until the claim overwrites
    // them.
    Prefs::SetString("LastRewardTime", "24/12/2026 10:00");
    MakeCalendar();
    Settle();
    EXPECT_EQ(calendar->availableReward, 1);
    EXPECT_EQ(calendar->lastReward, 0);
    EXPECT_TRUE(Log::Contains("is not a round-trip date; day 1 is waiting"));
    EXPECT_EQ(States()[0], S::UNCLAIMED_AVAILABLE);
    EXPECT_EQ(States()[3], S::UNCLAIMED_UNAVAILABLE);
    EXPECT_EQ(Prefs::GetString("LastRewardTime"), "24/12/2026 10:00") << "nothing is rewritten before a claim";
    ui->buttonClaim->Click();
    EXPECT_EQ(Prefs::GetString("LastRewardTime"), "2026-12-24T10:00:00.0000000+01:00");
    EXPECT_EQ(Prefs::GetInt("LastReward"), 1);
}

TEST_F(DailyRewardsTest, AStoredDayOutsideTheCycleStartsItAgain) {
    // At 25 hours a valid day would move on by one, so the restart at day 1 comes from the 9 being
    // outside the cycle and not from the time passed.
    Store(9, deviceNow.FloorToMinute() + CalendarTime::Ticks{-hours{25}});
    MakeCalendar(false);
    Settle();
    EXPECT_EQ(calendar->availableReward, 1);
    EXPECT_TRUE(Log::Contains("stored LastReward 9 is not a day of the cycle"));
    // Past the seventh day GetReward gives back a reward with an empty message, and 7 is the last
    // day that has an entry.
    EXPECT_EQ(calendar->GetReward(8).successMessage, "");
    EXPECT_EQ(calendar->GetReward(7).successMessage, "Day seven");
}

TEST_F(DailyRewardsTest, DebugButtonsMoveTheClockAndForgetTheClaims) {
    MakeCalendar(false);
    // Set before the frames in which the calendar starts, so that the debug panel is up once the
    // clock is set.
    ui->isDebug = true;
    Settle();
    EXPECT_TRUE(ui->panelDebug->activeSelf());
    calendar->ClaimPrize();
    // One hour on, 23 of the 24 hours remain. The extra day then makes 25 hours since the claim,
    // one whole day, so day 2 is on offer.
    ui->OnAdvanceHourClick();
    EXPECT_EQ(calendar->availableReward, 0);
    EXPECT_EQ(TimeDue(), "Next Daily Reward in 23:00:00");
    ui->OnAdvanceDayClick();
    EXPECT_EQ(calendar->availableReward, 2);
    EXPECT_TRUE(ui->readyToClaim);
    // Reset removes both keys and also renews the running calendar, which goes back to day 1 with
    // no restart.
    ui->OnResetClick();
    EXPECT_FALSE(Prefs::HasKey("LastReward"));
    EXPECT_FALSE(Prefs::HasKey("LastRewardTime"));
    EXPECT_EQ(calendar->availableReward, 1);
}

TEST_F(DailyRewardsTest, OneCalendarLivesForTheRun) {
    MakeCalendar(false);
    // The second MakeCalendar points `calendar` at the copy that is about to go, so the checks
    // after it use this pointer.
    DailyRewards* first = calendar;
    EXPECT_EQ(DailyRewards::instance.get(), first);
    EXPECT_EQ(first->gameObject()->sceneHandle(), -1) << "it survives scene loads";
    MakeCalendar(false);
    Frames(1);
    EXPECT_EQ(DailyRewards::instance.get(), first);
    EXPECT_EQ(FindObjectsOfType<DailyRewards>(true).size(), 1u) << "the copy removed itself";
    EXPECT_EQ(DailyRewards::Instance(), first);
}

// The world-clock service on a loopback server; frames run in real time until the calendar's
// clock is set or every try failed.
class WorldClockTest : public DailyRewardsTest {
protected:
    WorldClockTest() {
        // Requests make progress as the engine runs frames, so the client has to be one of its
        // systems.
        engine.AddSystem(&HttpClient::Instance());
        Reachability::Force(std::nullopt);
        // Listening starts before a calendar exists, so its report cannot be missed. The list
        // keeps every report, which lets the helper below check that there was exactly one.
        initialized = DailyRewards::onInitialize.Add([this](bool error, std::string message) {
            results.push_back({error, std::move(message)});
        });
    }
    // The listener refers to this fixture and goes first. The destructor body runs before `server`
    // is destroyed, so the client is shut down while the server it talks to still exists.
    ~WorldClockTest() override {
        DailyRewards::onInitialize.Remove(initialized);
        HttpClient::Shutdown();
        engine.RemoveSystem(&HttpClient::Instance());
    }
    void RunUntilInitialized() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (results.empty() && std::chrono::steady_clock::now() < until) {
            // Frames alone would spin faster than the server thread can answer, so a short real
            // pause goes between them. The deadline above keeps a calendar that does not report
            // from hanging the run.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frames(1);
        }
        ASSERT_EQ(results.size(), 1u) << "the calendar reports once";
    }
    // Collects the retry notices and the final failure alike, in the order they were logged, as
    // they share one prefix.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const LogEntry& e : Log::Captured()) {
            if (e.level == LogLevel::Error && e.text.starts_with("Error Loading World Clock")) out.push_back(e.text);
        }
        return out;
    }

    LoopbackServer server;
    uint64_t initialized = 0;
    std::vector<std::pair<bool, std::string>> results;
    int hits = 0;
};

TEST_F(WorldClockTest, TheServicesTimeSetsTheClockWithTheDevicesSeconds) {
    server.server.Get("/now", [this](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content(R"({"$id":"1","currentDateTime":"2026-12-25T04:00-05:00","utcOffset":"-05:00:00",)"
                        R"("isDayLightSavingsTime":false,"dayOfTheWeek":"Friday","timeZoneName":"Eastern Standard Time",)"
                        R"("currentFileTime":134111232000000000,"ordinalDate":"2026-359","serviceResponse":null})",
                        "application/json");
    });
    // By the device clock this claim is half an hour old and nothing would be due. By the
    // service's time, 10:00 on the 25th in the device's zone, it is 24 and a half hours old, so
    // day 2 is due.
    Store(1, At("2026-12-24T09:30:00.0000000+01:00"));
    MakeCalendar(true, server.Url("/now"));
    RunUntilInitialized();
    EXPECT_FALSE(results[0].first);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(calendar->worldClock.dayOfTheWeek, "Friday");
    EXPECT_EQ(calendar->worldClock.currentFileTime, 134111232000000000);
    // 09:00 UTC in the device's zone, with the device's 37 seconds; then cut to the minute.
    EXPECT_TRUE(Log::Contains("World Clock Time: 2026/12/25 10:00:37"));
    EXPECT_EQ(calendar->now.FloorToMinute().ToRoundTrip(), "2026-12-25T10:00:00.0000000+01:00");
    EXPECT_EQ(calendar->availableReward, 2) << "the service's day, not the device's, counts";
    EXPECT_TRUE(ui->dailyRewardPanel->activeSelf());
}

TEST_F(WorldClockTest, AServiceThatKeepsFailingLeavesTheCalendarIdle) {
    server.server.Get("/now", [this](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.status = 503;
    });
    MakeCalendar(true, server.Url("/now"));
    RunUntilInitialized();
    EXPECT_TRUE(results[0].first);
    // The three retry notices are numbered 1 to 3, and the fourth failure logs the error message
    // itself and ends the attempts.
    EXPECT_EQ(hits, 4) << "the first request and three retries";
    ASSERT_EQ(Errors().size(), 4u);
    EXPECT_EQ(Errors()[0], "Error Loading World Clock. Retrying connection 1");
    EXPECT_EQ(Errors()[2], "Error Loading World Clock. Retrying connection 3");
    EXPECT_TRUE(Errors()[3].starts_with("Error Loading World Clock:")) << Errors()[3];
    EXPECT_EQ(Errors()[3], "Error Loading World Clock:" + calendar->errorMessage);
    EXPECT_NE(calendar->errorMessage.find("503"), std::string::npos) << calendar->errorMessage;
    EXPECT_TRUE(calendar->isErrorConnect);
    EXPECT_FALSE(calendar->isInitialized);
    EXPECT_EQ(results[0].second, calendar->errorMessage);
    EXPECT_FALSE(ui->dailyRewardPanel->activeSelf()) << "no panel";
    // Both ways to claim are tried, the button and the direct call, as neither may store anything
    // while the clock is not set.
    ui->buttonClaim->Click();
    calendar->ClaimPrize();
    EXPECT_FALSE(Prefs::HasKey("LastReward")) << "no claim";
    // More frames would bring out a retry still waiting, which would raise the hit count.
    Frames(10);
    EXPECT_EQ(hits, 4) << "and no further tries this run";
}

TEST_F(WorldClockTest, RepliesThatDoNotReadCountAsFailedTries) {
    // The failures come from three different stages: text that is not JSON, a field of the wrong
    // type, and a date that does not fit the pattern. The fourth reply is good.
    const std::vector<std::string> replies = {"<html>busy</html>", R"({"currentDateTime":12})",
                                              R"({"currentDateTime":"25/12/2026 04:00"})",
                                              R"({"currentDateTime":"2026-12-25T04:00-05:00"})"};
    server.server.Get("/now", [&](const httplib::Request&, httplib::Response& res) {
        // The count is raised after it is used, so the first request gets reply 0. From the fourth
        // request on the good reply is repeated, and the index stays inside the list.
        res.set_content(replies[std::size_t(std::min(hits++, 3))], "application/json");
    });
    MakeCalendar(false, server.Url("/now"));
    RunUntilInitialized();
    EXPECT_FALSE(results[0].first) << "the fourth try read";
    EXPECT_EQ(Errors().size(), 3u);
    // Three failed tries were counted before the good reply ended the series.
    EXPECT_EQ(calendar->connectrionRetries, 3);
    EXPECT_EQ(calendar->availableReward, 1);
}

TEST_F(WorldClockTest, NoServerAtAllFailsWithinTheRequestLimits) {
    // Nothing listens on this port, so the failure comes from the connection and not from an HTTP
    // status. It takes the same path of four tries and one report.
    MakeCalendar(false, "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/now");
    RunUntilInitialized();
    EXPECT_TRUE(results[0].first);
    EXPECT_EQ(Errors().size(), 4u);
    EXPECT_FALSE(calendar->errorMessage.empty());
}

}  // namespace
}  // namespace rs::test
