/*
 * Pays coins for watched videos and shows the balance and the progress towards each pack. A pack
 * button records its number in currentReward and asks for a video; RewardUser later reads that
 * number to decide what to pay, so the request has to come first. Packs 1 and 4 pay at once, while
 * packs 2 and 3 go through Count, which keeps the counter, its label and its stored copy in step.
 * Awake restores the counters before OnEnable puts them on the labels.
 */
#include "game/menus/Store.h"

#include <string>

#include "game/ads/RewardedAdsController.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/menus/MenuPanels.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace rs {

namespace {

constexpr const char* kOwner = "Store";

std::string Progress(int watched, int needed) { return std::to_string(watched) + " / " + std::to_string(needed); }

} // namespace

// Progress towards the big packs is kept in the settings store after every counted video; a
// player coming back to the home screen finds it where they left it.
int Store::Restored(const char* key, int target) {
    const int stored = Prefs::GetInt(key, 0);
    // Count resets a counter as it reaches its target, so a valid stored value is below it. With a
    // target of 5, 0 to 4 are accepted, and 5 or -1 restarts the pack from 0.
    if (stored < 0 || stored >= target) {
        Log::Warning("Store: stored ", key, " ", stored, " is outside 0..", target - 1, "; starting from 0");
        return 0;
    }
    return stored;
}

void Store::Awake() {
    v2Count = Restored("Video2Count", v2Target);
    v3Count = Restored("Video3Count", v3Target);
}

void Store::OnEnable() {
    ShowCoins();
    ShowLabels();
}

void Store::ShowLabels() {
    // Pack 1 has no counter because a single video pays it, so its label always starts from 0.
    // v1Target affects this text and not the payment.
    MenuPanels::SetText(reward1Text, Progress(0, v1Target), kOwner, "reward1Text");
    MenuPanels::SetText(reward2Text, Progress(v2Count, v2Target), kOwner, "reward2Text");
    MenuPanels::SetText(reward3Text, Progress(v3Count, v3Target), kOwner, "reward3Text");
}

void Store::ShowCoins() {
    DatabaseManager* profile = MenuPanels::Profile(kOwner, "the balance");
    // Without a profile the label reads 0 instead of keeping an old balance.
    MenuPanels::SetNumber(coinsText, profile ? profile->GetCoins() : 0, kOwner, "coinsText");
}

void Store::Request(int pack) {
    // Must be set before the video starts, since RewardUser receives no pack number of its own.
    currentReward = pack;
    ShowRewardedAd();
}

void Store::RewardCoinPack1() { Request(1); }
void Store::RewardCoinPack2() { Request(2); }
void Store::RewardCoinPack3() { Request(3); }
void Store::RewardCoinPack4() { Request(4); }

void Store::ShowRewardedAd() {
    // Reported before Watch, so the event carries the availability at the moment of the press, and
    // a request is recorded even when no video is ready.
    AnalyticsEvents::RewardedVideoAds(AnalyticsEvents::RewardedOffer::StoreCoins,
                                      RewardedAdsController::IsAvailable());
    RewardedAdsController::Watch();
}

// The balance label is refreshed after the coins are added, so it shows the new total.
void Store::Pay(int coins) {
    if (DatabaseManager* profile = MenuPanels::Profile(kOwner, "a coin pack")) profile->AddCoins(coins);
    ShowCoins();
}

// The counter is a reference to v2Count or v3Count and is changed in place. For pack 2 with a
// target of 5, a counter of 4 becomes 5, is reset to 0 and pays 2000 coins; the label then reads
// "0 / 5" and 0 is stored. From 2 it becomes 3, shows "3 / 5" and pays nothing.
void Store::Count(int& counter, int target, int coins, const Ref<Text>& label, const char* key, const char* field) {
    ++counter;
    if (counter >= target) {
        counter = 0;
        Pay(coins);
    }
    MenuPanels::SetText(label, Progress(counter, target), kOwner, field);
    Prefs::SetInt(key, counter);
}

void Store::RewardUser() {
    switch (currentReward) {
    case 1: Pay(pack1Coins); break;
    case 4: Pay(pack4Coins); break;
    case 2: Count(v2Count, v2Target, pack2Coins, reward2Text, "Video2Count", "reward2Text"); break;
    case 3: Count(v3Count, v3Target, pack3Coins, reward3Text, "Video3Count", "reward3Text"); break;
    default: Log::Warning("Store: a video was watched with no pack asked for (", currentReward, "); nothing paid");
    }
}

void Store::OpenStore() { MenuPanels::Show(storePanel, true, kOwner, "storePanel"); }

void Store::CloseStore() { MenuPanels::Show(storePanel, false, kOwner, "storePanel"); }

void Store::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("coinsText", coinsText);
    v.Field("reward1Text", reward1Text);
    v.Field("reward2Text", reward2Text);
    v.Field("reward3Text", reward3Text);
    v.Field("storePanel", storePanel);
    v.Field("v2Count", v2Count, 0, 1000);
    v.Field("v3Count", v3Count, 0, 1000);
    v.Field("currentReward", currentReward, 0, 4);
    v.Field("v1Target", v1Target, 1, 1000);
    v.Field("v2Target", v2Target, 1, 1000);
    v.Field("v3Target", v3Target, 1, 1000);
}

} // namespace rs
