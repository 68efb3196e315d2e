/*
 * Turns game happenings into named events with keyed parameters and hands them to
 * AnalyticsSdk::ReportEvent. The functions keep no state and need no call order, and an unknown
 * mode, reason or offer still produces a report. Integer modes and reasons become text here, so
 * these strings are part of the reported data: after a change, new reports no longer match earlier
 * ones.
 */
#include "game/analytics/AnalyticsEvents.h"

#include "platform/core/Log.h"

namespace rs {

AnalyticsEvents::OfferNames AnalyticsEvents::NamesOf(RewardedOffer offer) {
    switch (offer) {
    case RewardedOffer::AddTime: return {"gameplay", "add_time"};
    case RewardedOffer::DoubleReward: return {"gameplay", "double_reward"};
    case RewardedOffer::FreeStickers: return {"gameplay", "free_stickers"};
    case RewardedOffer::GameplayCoins: return {"gameplay", "coins_watch_video"};
    case RewardedOffer::StoreCoins: return {"store", "coins_watch_video"};
    case RewardedOffer::DoubleDailyReward: return {"double_reward", "double_daily_reward"};
    }
    // The switch has no default, so a compiler can warn when a new offer has no case; a value
    // outside the enum, such as a cast integer, lands here.
    Log::Warning("Analytics: unknown rewarded offer ", int(offer));
    return {"unknown", "unknown"};
}

void AnalyticsEvents::LevelStart(int mode, int levelNo) {
    AnalyticsParams params;
    if (mode == 1) {
        params = {{"level_no", levelNo}, {"game_mode", std::string("challenge_mode")}};
    } else if (mode == 0) {
        params = {{"level_no", -1}, {"game_mode", std::string("free_mode")}};
    }
    AnalyticsSdk::ReportEvent("level_start", params);
}

void AnalyticsEvents::LevelFinish(int levelNo, int timeLeft) {
    AnalyticsSdk::ReportEvent("level_finish", {{"level_no", levelNo}, {"time_left", timeLeft}});
}

void AnalyticsEvents::ContentUnlock(int levelsUnlocked) {
    AnalyticsSdk::ReportEvent("content_unlock", {{"LevelsUnlocked", levelsUnlocked}});
}

void AnalyticsEvents::LevelFail(int mode, int levelNo, int reason) {
    std::string reasonText;
    if (mode != 1) {
        // The caller's level and reason are both dropped outside challenge mode: mode 0, level 7,
        // reason 0 reports level -1 and free_mode_time_up, not crash.
        levelNo = -1;
        reasonText = "free_mode_time_up";
    } else if (reason == 0) {
        reasonText = "crash";
    } else if (reason == 1) {
        reasonText = "time_up";
    } else {
        // Reported anyway: a lost level is worth counting even when its cause is garbled.
        Log::Warning("Analytics: level_fail with unknown reason ", reason);
        reasonText = "unknown";
    }
    AnalyticsSdk::ReportEvent("level_fail", {{"levelNo", levelNo}, {"reason", reasonText}});
}

void AnalyticsEvents::LevelRestart(int levelNo) {
    AnalyticsSdk::ReportEvent("level_restart", {{"level_no", levelNo}});
}

void AnalyticsEvents::RewardedVideoAds(RewardedOffer offer, bool videoAvailable) {
    const OfferNames names = NamesOf(offer);
    // The names are views, so they are copied into strings for the parameters. An offer NamesOf
    // does not know is still reported, with "unknown" for both texts.
    AnalyticsSdk::ReportEvent("rewarded_video_ads", {{"ad_type", std::string("rewarded_ad")},
                                                     {"placement", std::string(names.placement)},
                                                     {"reward", std::string(names.reward)},
                                                     {"status", videoAvailable}});
}

void AnalyticsEvents::RateUs(bool rateNow, int stars) {
    // Declining with 4 stars chosen sends action false and rate_result 0; accepting with 4 sends
    // true and 4.
    AnalyticsSdk::ReportEvent("rate_us", {{"action", rateNow}, {"rate_result", rateNow ? stars : 0}});
}

void AnalyticsEvents::PurchaseItem(std::string_view itemName, int itemPrice, int currentAmount) {
    AnalyticsSdk::ReportEvent("purchase_Item", {{"item_name", std::string(itemName)},
                                                {"item_price", itemPrice},
                                                {"current_amount", currentAmount}});
}

} // namespace rs
