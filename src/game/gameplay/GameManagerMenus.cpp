/*
 * Carries out what the pause, result, rating and reward buttons ask for. Home, Restart and Next
 * share one guard, so the first of them decides which scene loads; outside a pause the load goes
 * through a coroutine that shows the ad object first. A rewarded offer has two halves: Offer
 * stores the choice in currentReward and starts the video, and RewardUser reads that field to pick
 * the grant. Both answers to the rating prompt hand over to the win sequence.
 */
#include <algorithm>

#include "game/ads/RewardedAdsController.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/GameManager.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/AppServices.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/kits/FollowCamera.h"
#include "platform/kits/PaintToolButton.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace rs {

void GameManager::Pause() {
    Time::SetTimeScale(0.0f);
    isPaused = true;
    Show(pausePanel, true, "pausePanel");
    Show(gameplayPanel, false, "gameplayPanel");
    // The speed is read while the vehicle is still active, before the next line hides it. Without
    // a body the stored value is left as it was.
    if (Rigidbody* body = VehicleBody()) velocity = body->velocity();
    Show(vehicleObj, false, "vehicleObj");
    PlayClip(&SoundManager::buttonClickClip);
}

void GameManager::Resume() {
    Time::SetTimeScale(1.0f);
    isPaused = false;
    Show(pausePanel, false, "pausePanel");
    Show(gameplayPanel, true, "gameplayPanel");
    PlayClip(&SoundManager::buttonClickClip);
    Show(vehicleObj, true, "vehicleObj");
    // Comes after the vehicle is shown again, so the car drives on with the speed Pause stored.
    if (Rigidbody* body = VehicleBody()) body->SetVelocity(velocity);
}

// The first way out taken wins: a second press of Next must not skip a level, nor a press of
// Restart after Home report a restart that never happens.
bool GameManager::LeaveStarted() {
    if (leaving_) return true;
    leaving_ = true;
    return false;
}

void GameManager::Home() {
    if (LeaveStarted()) return;
    // From the pause panel the scene loads at once; otherwise the player passes through the ad
    // coroutine first.
    if (isPaused) {
        SceneManager::LoadScene("home");
        PlayClip(&SoundManager::buttonClickClip);
    } else {
        StartCoroutine(ShowAdAndLoadScene("home"));
    }
}

void GameManager::Restart() {
    if (LeaveStarted()) return;
    // Copied into a local string because the name is used again after the calls below.
    const std::string scene = SceneManager::GetActiveScene().name;
    if (isPaused) {
        SceneManager::LoadScene(scene);
        PlayClip(&SoundManager::buttonClickClip);
    } else {
        AnalyticsEvents::LevelRestart(currentLevel);
        StartCoroutine(ShowAdAndLoadScene(scene));
    }
}

void GameManager::Next() {
    if (LeaveStarted()) return;
    // The last template has no successor, so winning it replays it: with 10 templates, level 8
    // moves on to 9, while 9 stays 9.
    if (currentLevel < int(levelTemplates.size()) - 1) {
        ++currentLevel;
        // Saved before the load is started, because Next reloads the same scene and the profile
        // carries the new level across.
        if (DatabaseManager* profile = Profile("next level")) profile->SetCurrentLevel(currentLevel);
    }
    StartCoroutine(ShowAdAndLoadScene(SceneManager::GetActiveScene().name));
}

// The name is taken by value: the coroutine runs on after Restart has returned and its local
// string is gone.
Routine GameManager::ShowAdAndLoadScene(std::string sceneName) {
    co_await waitOneSecond;
    Show(adsCallerEnd, true, "adsCallerEnd");
    co_await waitOneSecond;
    SceneManager::LoadScene(sceneName);
}

// ---- rewarded offers ---------------------------------------------------------------------

void GameManager::Offer(int reward) {
    // The order must match the indices chosen below: 0 time, 1 double reward, 2 sticker, 3 coins.
    static constexpr AnalyticsEvents::RewardedOffer offers[] = {
        AnalyticsEvents::RewardedOffer::AddTime, AnalyticsEvents::RewardedOffer::DoubleReward,
        AnalyticsEvents::RewardedOffer::FreeStickers, AnalyticsEvents::RewardedOffer::GameplayCoins};
    // Any reward that is not one of the first three is reported as the coin offer.
    const int index = reward == rewardRevival ? 0 : reward == rewardDouble ? 1 : reward == rewardSticker ? 2 : 3;
    AnalyticsEvents::RewardedVideoAds(offers[index], RewardedAdsController::IsAvailable());
    // Set before the video starts, since RewardUser has nothing but this field to tell which offer
    // was taken.
    currentReward = reward;
    WatchRewardedAd();
}

void GameManager::WatchRewardedAd() { RewardedAdsController::Watch(); }

void GameManager::AddTime() { Offer(rewardRevival); }
void GameManager::DoubleReward() { Offer(rewardDouble); }
void GameManager::FreeStickers() { Offer(rewardSticker); }
void GameManager::RewardCoinPack() { Offer(rewardCoinPack); }

void GameManager::RewardUser() {
    switch (currentReward) {
    case rewardRevival: Revive(); break;
    case rewardDouble: PayRewardTwiceMore(); break;
    case rewardSticker: UnlockOfferedSticker(); break;
    case rewardCoinPack:
        if (DatabaseManager* profile = Profile("coin pack")) profile->AddCoins(coinPackCoins);
        ShowBalance();
        break;
    default: Log::Warning("GameManager: a video was watched with no offer taken (", currentReward, "); nothing granted");
    }
}

// Undoes a failed mission: play resumes with the panels swapped back, the camera following and a
// fresh timer.
void GameManager::Revive() {
    // Until this is cleared, MissionComplete and MissionFail both return at once, so the revived
    // run could not end.
    isGameOver = false;
    Show(gameplayPanel, true, "gameplayPanel");
    Show(missionFailPanel, false, "missionFailPanel");
    if (followCamera) followCamera->SetEnabled(true);
    else Log::Warning("GameManager: followCamera is not set");
    // A floor, not a bonus: time left above revivalSeconds is kept as it is, and anything lower is
    // raised to it.
    if (timeLeft < revivalSeconds) timeLeft = revivalSeconds;
    Show(vehicleObj, true, "vehicleObj");
    // The old clock is stopped first so that two timers cannot run down the same timeLeft.
    StopClock();
    timerCoroutine = StartCoroutine(Timer());
}

// Adds both amounts two more times on top of the single payment already made. With coinsEarned 300
// and a reward of 500, the loop adds 1600 and the labels read 900 and 1500.
void GameManager::PayRewardTwiceMore() {
    const int reward = levelInfo ? levelInfo->levelReward : levelReward;
    if (DatabaseManager* profile = Profile("tripled reward")) {
        for (int i = 0; i < 2; ++i) {
            profile->AddCoins(coinsEarned);
            profile->AddCoins(reward);
        }
    }
    // 3LL widens the product to 64 bits, so a large amount cannot overflow int in the label.
    SetText(coinsEarnedText, "Coins Earned: " + std::to_string(3LL * coinsEarned), "coinsEarnedText");
    SetText(levelCompleteRewardText, "Level Complete Reward: " + std::to_string(3LL * reward),
            "levelCompleteRewardText");
    SetText(coinsTextGameComplete, "Total Coins: " + std::to_string(Balance()), "coinsTextGameComplete");
    // Hidden once paid, so the button cannot be pressed for a second payment.
    Show(doubleRewardButton, false, "doubleRewardButton");
}

void GameManager::UnlockOfferedSticker() {
    // The negative test comes before the cast to an unsigned size. An index out of range or an
    // empty slot closes the panel and unlocks nothing.
    if (currentSticker < 0 || std::size_t(currentSticker) >= paintToolButtons.size() ||
        !paintToolButtons[std::size_t(currentSticker)]) {
        Log::Error("GameManager: no paint tool button ", currentSticker, " to unlock");
        Show(freeStickerPanel, false, "freeStickerPanel");
        return;
    }
    GameObject* tool = paintToolButtons[std::size_t(currentSticker)].get();
    if (auto* button = tool->GetComponent<PaintToolButton>()) button->SetEnabled(true);
    Transform* t = tool->transform();
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(false);
    // The plain Button goes, which leaves PaintToolButton as the one that answers a press on this
    // tool.
    if (auto* offer = tool->GetComponent<Button>()) Destroy(offer);
    Show(freeStickerPanel, false, "freeStickerPanel");
}

void GameManager::RateStars(int stars) {
    if (stars < 1 || stars > 5) {
        Log::Warning("GameManager: RateStars(", stars, ") out of 1..5; clamped");
        stars = std::clamp(stars, 1, 5);
    }
    rateStars = stars;
    if (rateNowButton) rateNowButton->SetInteractable(true);
    else Log::Warning("GameManager: rateNowButton is not set");
    for (std::size_t k = 0; k < starsImage.size(); ++k) {
        // Star k is lit when k is below the rating: 3 stars light indices 0, 1 and 2 and leave 3
        // and 4 grey.
        if (starsImage[k]) starsImage[k]->spriteName = int(k) < stars ? yellowStar : grayStar;
    }
}

void GameManager::RateNow() {
    // Only 4 or 5 stars open the store page; a lower rating is just reported to analytics.
    if (rateStars > 3) AppServices::OpenURL("market://details?id=" + AppServices::packageId());
    Show(rateUsPanel, false, "rateUsPanel");
    // With this set, MissionComplete skips the prompt on later wins.
    Prefs::SetInt("IsRated", 1);
    StartMissionCompleteSequence();
    AnalyticsEvents::RateUs(true, rateStars);
}

// Leaves IsRated alone, so the prompt can come back on a later win.
void GameManager::RateLater() {
    Show(rateUsPanel, false, "rateUsPanel");
    StartMissionCompleteSequence();
    AnalyticsEvents::RateUs(false, 0);
}

} // namespace rs
