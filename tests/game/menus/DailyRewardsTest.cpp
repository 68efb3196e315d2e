#include <string>
#include <vector>

#include "game/menus/CalendarTime.h"
#include "game/menus/DailyRewards.h"
#include "game/menus/DailyRewardsInterface.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenusFixture.h"
#include "platform/ui/Button.h"

namespace rs::test {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

CalendarTime At(const char* roundTrip) {
    const std::optional<CalendarTime> t = CalendarTime::ParseRoundTrip(roundTrip);
    EXPECT_TRUE(t) << roundTrip;
    return t.value_or(CalendarTime{});
}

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
        CalendarTime::UseDeviceClock({[this] { return deviceNow.utc(); }, [](CalendarTime::Instant) { return minutes{60}; }});
    }
    ~DailyRewardsTest() override { CalendarTime::UseDeviceClock({}); }

    // Makes the calendar and runs the frame its clock is set in.
    void MakeCalendar(bool withMenu = true) {
        if (withMenu) MakeMenu();
        BuildScope build;
        GameObject* root = GameObject::Create("Calendar");
        calendar = root->AddComponent<DailyRewards>();
        calendar->useWorldClockApi = false;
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
    EXPECT_EQ(TimeDue(), "Next Daily Reward in 24:00:00");
    Frames(60);
    EXPECT_EQ(TimeDue(), "Next Daily Reward in 23:59:59");

    ui->buttonCloseReward->Click();
    EXPECT_FALSE(ui->panelReward->activeSelf());
    EXPECT_TRUE(ui->dailyRewardPanel->activeSelf()) << "keepOpen leaves the calendar up";

    calendar->ClaimPrize();
    EXPECT_TRUE(Log::Contains("Error! The player is trying to claim the same reward twice."));
    EXPECT_EQ(claimed, std::vector<int>{1});
    DailyRewards::onClaimPrize.Remove(listener);
}

TEST_F(DailyRewardsTest, TheNextDayComesAtTheMinuteOfTheLastClaim) {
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
        Store(c.lastReward, deviceNow.FloorToMinute() + std::chrono::duration_cast<CalendarTime::Ticks>(-c.sinceClaim));
        MakeCalendar(false);
        Settle();
        EXPECT_EQ(calendar->availableReward, c.available) << c.what;
        int claimedTiles = 0;
        for (S s : States()) claimedTiles += s == S::CLAIMED;
        EXPECT_EQ(claimedTiles, c.claimedTiles) << c.what;
        EXPECT_EQ(Prefs::GetInt("LastReward"), c.lastReward) << c.what << ": the store keeps the day until a claim";
        Destroy(calendar->gameObject());
        Frames(1);
    }
}

TEST_F(DailyRewardsTest, ACountdownLongerThanADayShowsItsWholeHours) {
    Store(2, deviceNow.FloorToMinute() + std::chrono::duration_cast<CalendarTime::Ticks>(hours{10}));
    MakeCalendar(false);
    Settle();
    EXPECT_EQ(TimeDue(), "Next Daily Reward in 34:00:00");
    EXPECT_EQ(DailyRewardsInterface::TimeDueText(-5), "Next Daily Reward in 00:00:00");
}

TEST_F(DailyRewardsTest, CoinDaysCanBeDoubledOnceVehicleDaysNot) {
    struct Case {
        int day;
        bool button;
        int extraCoins;
        const char* text;
    };
    const Case cases[] = {{1, true, 5000, "You Got 10000 Coins"}, {2, true, 10000, "You Got 20000 Coins"},
                          {3, false, 0, "Day three"},             {4, true, 20000, "You Got 40000 Coins"},
                          {5, false, 0, "Day five"},              {6, true, 50000, "You Got 100000 Coins"},
                          {7, false, 0, "Day seven"}};
    MakeLongLived();
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        if (c.day > 1) Store(c.day - 1, deviceNow.FloorToMinute() + CalendarTime::Ticks{-hours{25}});
        DatabaseManager::instance->coins = 0;
        MakeCalendar(false);
        Settle();
        ASSERT_EQ(calendar->availableReward, c.day);
        calendar->ClaimPrize();
        EXPECT_EQ(calendar->tempDay, c.day);
        EXPECT_EQ(ui->doubleRewardButton->activeSelf(), c.button) << "day " << c.day;

        // The rewarded-video layer hands a finished video back to the calendar.
        calendar->RewardUser();
        EXPECT_EQ(DatabaseManager::instance->GetCoins(), c.extraCoins) << "day " << c.day;
        EXPECT_EQ(ui->textReward->text(), c.text) << "day " << c.day;
        EXPECT_FALSE(ui->doubleRewardButton->activeSelf());
        calendar->RewardUser();
        EXPECT_EQ(DatabaseManager::instance->GetCoins(), c.extraCoins) << "day " << c.day << ": one doubling per claim";
        Destroy(calendar->gameObject());
        Frames(1);
    }
}

TEST_F(DailyRewardsTest, TheDoubleRewardButtonAsksForAVideoAndRemembersIt) {
    MakeCalendar();
    Settle();
    calendar->ClaimPrize();
    Recorder::Drain("analytics");
    calendar->WatchVideo();
    EXPECT_EQ(Prefs::GetInt("IsDailyReward"), 1);
    const auto events = Recorder::Drain("analytics");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "rewarded_video_ads");
    EXPECT_EQ(events[0]["params"]["placement"], "double_reward");
    EXPECT_EQ(events[0]["params"]["reward"], "double_daily_reward");
    EXPECT_EQ(events[0]["params"]["ad_type"], "rewarded_ad");
}

TEST_F(DailyRewardsTest, AnUnreadableClaimTimeCountsAsNeverClaimedUntilTheNextClaim) {
    Prefs::SetInt("LastReward", 4);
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
    Store(9, deviceNow.FloorToMinute() + CalendarTime::Ticks{-hours{25}});
    MakeCalendar(false);
    Settle();
    EXPECT_EQ(calendar->availableReward, 1);
    EXPECT_TRUE(Log::Contains("stored LastReward 9 is not a day of the cycle"));
    EXPECT_EQ(calendar->GetReward(8).successMessage, "");
    EXPECT_EQ(calendar->GetReward(7).successMessage, "Day seven");
}

TEST_F(DailyRewardsTest, DebugButtonsMoveTheClockAndForgetTheClaims) {
    MakeCalendar(false);
    ui->isDebug = true;
    Settle();
    EXPECT_TRUE(ui->panelDebug->activeSelf());
    calendar->ClaimPrize();
    ui->OnAdvanceHourClick();
    EXPECT_EQ(calendar->availableReward, 0);
    EXPECT_EQ(TimeDue(), "Next Daily Reward in 23:00:00");
    ui->OnAdvanceDayClick();
    EXPECT_EQ(calendar->availableReward, 2);
    EXPECT_TRUE(ui->readyToClaim);
    ui->OnResetClick();
    EXPECT_FALSE(Prefs::HasKey("LastReward"));
    EXPECT_FALSE(Prefs::HasKey("LastRewardTime"));
    EXPECT_EQ(calendar->availableReward, 1);
}

TEST_F(DailyRewardsTest, OneCalendarLivesForTheRun) {
    MakeCalendar(false);
    DailyRewards* first = calendar;
    EXPECT_EQ(DailyRewards::instance.get(), first);
    EXPECT_EQ(first->gameObject()->sceneHandle(), -1) << "it survives scene loads";
    MakeCalendar(false);
    Frames(1);
    EXPECT_EQ(DailyRewards::instance.get(), first);
    EXPECT_EQ(FindObjectsOfType<DailyRewards>(true).size(), 1u) << "the copy removed itself";
    EXPECT_EQ(DailyRewards::Instance(), first);
}

}  // namespace
}  // namespace rs::test
