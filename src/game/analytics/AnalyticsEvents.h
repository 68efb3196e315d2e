#pragma once

#include <string_view>

#include "platform/sdk/AnalyticsSdk.h"

namespace rs {

// Every event the game reports, with its exact names and keys, so no screen spells one itself.
class AnalyticsEvents {
public:
    // The rewarded-video offers; each has a fixed placement and reward text.
    enum class RewardedOffer { AddTime, DoubleReward, FreeStickers, GameplayCoins, StoreCoins, DoubleDailyReward };
    struct OfferNames {
        std::string_view placement;
        std::string_view reward;
    };
    static OfferNames NamesOf(RewardedOffer offer);

    // mode is the stored play mode: 1 challenge, 0 free (level_no then reads -1), anything else
    // reports the event without parameters.
    static void LevelStart(int mode, int levelNo);
    static void LevelFinish(int levelNo, int timeLeft);
    static void ContentUnlock(int levelsUnlocked);
    // reason: 0 crash, 1 time up. Every mode other than challenge reports as free mode.
    static void LevelFail(int mode, int levelNo, int reason);
    static void LevelRestart(int levelNo);
    static void RewardedVideoAds(RewardedOffer offer, bool videoAvailable);
    // rateNow false reports stars 0 whatever was chosen.
    static void RateUs(bool rateNow, int stars);
    static void PurchaseItem(std::string_view itemName, int itemPrice, int currentAmount);
};

} // namespace rs
