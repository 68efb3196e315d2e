#include "game/menus/DailyRewards.h"

#include <cstdlib>
#include <string>

#include "game/ads/RewardedAdsController.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/menus/DailyRewardsInterface.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuPanels.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace rs {

namespace {

constexpr auto kDay = std::chrono::hours{24};

// What the doubling of a coin day pays, and the popup's new text.
struct Doubling {
    int day;
    int coins;
    const char* message;
};
constexpr Doubling kDoublings[] = {
    {1, 5000, "You Got 10000 Coins"},
    {2, 10000, "You Got 20000 Coins"},
    {4, 20000, "You Got 40000 Coins"},
    {6, 50000, "You Got 100000 Coins"},
};

} // namespace

DailyRewards* DailyRewards::Instance() {
    if (DailyRewards* live = instance.get()) return live;
    if (DailyRewards* found = FindObjectOfType<DailyRewards>(true)) return found;
    return GameObject::Create("DailyRewards")->AddComponent<DailyRewards>();
}

void DailyRewards::Awake() {
    if (instance && instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    if (isSingleton) DontDestroyOnLoad(gameObject());
    StartClock();
}

void DailyRewards::OnDestroy() {
    if (instance.get() == this) instance.Reset();
}

void DailyRewards::OnClockSet() { CheckRewards(); }

Reward DailyRewards::GetReward(int day) const {
    if (day < 1 || std::size_t(day) > rewards.size()) {
        Log::Error("DailyRewards: there is no prize for day ", day, " (", rewards.size(), " are configured)");
        return {};
    }
    return rewards[std::size_t(day) - 1];
}

void DailyRewards::CheckRewards() {
    // 1. The last claimed day.
    lastReward = Prefs::GetInt(LAST_REWARD, 0);
    const int days = int(rewards.size());
    if (lastReward < 0 || lastReward > days) {
        Log::Error("DailyRewards: stored LastReward ", lastReward, " is not a day of the cycle; the cycle starts again");
        lastReward = 0;
    }

    // 2. Never claimed: day 1.
    const std::string stored = Prefs::GetString(LAST_REWARD_TIME, "");
    if (stored.empty()) {
        availableReward = 1;
        return;
    }

    // 3. The time of the last claim. A text that does not read counts as never claimed; it is
    // left as it is until the next claim writes a good one.
    const std::optional<CalendarTime> last = CalendarTime::ParseRoundTrip(stored);
    if (!last) {
        Log::Error("DailyRewards: stored LastRewardTime \"", stored.substr(0, 64),
                   "\" is not a round-trip date; day 1 is waiting");
        lastRewardTime = {};
        lastReward = 0;
        availableReward = 1;
        return;
    }
    lastRewardTime = *last;

    // 4.-5. Whole days between the claim and now, either way round: a clock set back counts too.
    const CalendarTime::Ticks between = now - lastRewardTime;
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(between);
    Log::Info("Last claim was ", hours.count(), " hours ago.");
    const int64_t elapsedDays = (between < CalendarTime::Ticks::zero() ? -between : between) / kDay;

    if (elapsedDays == 0) {
        // 6. Nothing yet.
        availableReward = 0;
    } else if (elapsedDays == 1) {
        // 7. The next day, or day 1 again after the last one.
        if (lastReward >= days) {
            availableReward = 1;
            lastReward = 0;
        } else {
            availableReward = lastReward + 1;
            Log::Info("Player can claim prize ", availableReward);
        }
    } else {
        // 8. A missed day breaks the streak.
        availableReward = 1;
        lastReward = 0;
    }
}

void DailyRewards::ClaimPrize() {
    if (availableReward <= 0) {
        // The double-reward button keeps the state of the claim it belongs to.
        Log::Error("Error! The player is trying to claim the same reward twice.");
        CheckRewards();
        return;
    }
    const int day = availableReward;
    tempDay = day;
    onClaimPrize.Invoke(day);
    Prefs::SetInt(LAST_REWARD, day);
    Prefs::SetString(LAST_REWARD_TIME, now.FloorToMinute().ToRoundTrip());
    // Days 3, 5 and 7 give vehicles, which are not doubled.
    ShowDoubleRewardButton(day != 3 && day != 5 && day != 7);
    CheckRewards();
}

void DailyRewards::Reset() {
    Prefs::DeleteKey(LAST_REWARD);
    Prefs::DeleteKey(LAST_REWARD_TIME);
}

void DailyRewards::WatchVideo() {
    AnalyticsEvents::RewardedVideoAds(AnalyticsEvents::RewardedOffer::DoubleDailyReward,
                                      RewardedAdsController::IsAvailable());
    // Set before the video, so its hand-back finds the calendar as the one to pay.
    Prefs::SetInt("IsDailyReward", 1);
    RewardedAdsController::Watch();
}

void DailyRewards::RewardUser() {
    for (const Doubling& d : kDoublings) {
        if (d.day != tempDay) continue;
        DatabaseManager* profile = MenuPanels::Profile("DailyRewards", "the doubled prize");
        if (profile) profile->AddCoins(d.coins);
        if (MainMenu* menu = FindObjectOfType<MainMenu>(); menu && profile) {
            MenuPanels::SetNumber(menu->coinsText, profile->GetCoins(), "DailyRewards", "the main menu's coinsText");
        }
        if (DailyRewardsInterface* panel = GetComponent<DailyRewardsInterface>()) {
            MenuPanels::SetText(panel->textReward, d.message, "DailyRewards", "textReward");
        }
        // One doubling per claim, even if another video reaches here before the next claim.
        tempDay = 0;
        break;
    }
    ShowDoubleRewardButton(false);
}

void DailyRewards::ShowDoubleRewardButton(bool shown) const {
    if (DailyRewardsInterface* panel = GetComponent<DailyRewardsInterface>()) {
        MenuPanels::Show(panel->doubleRewardButton, shown, "DailyRewards", "doubleRewardButton");
    }
}

void DailyRewards::Reflect(FieldVisitor& visitor) {
    DailyRewardsCore::Reflect(visitor);
    visitor.Field("rewards", rewards);
    visitor.ReadOnly("lastRewardTime", lastRewardTime.ToRoundTrip());
    visitor.ReadOnly("availableReward", availableReward);
    visitor.ReadOnly("lastReward", lastReward);
    visitor.Field("keepOpen", keepOpen);
    visitor.ReadOnly("tempDay", tempDay);
}

} // namespace rs
