#include <algorithm>

#include "game/analytics/AnalyticsEvents.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/GameManager.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/AppServices.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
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
    if (isPaused) {
        SceneManager::LoadScene("home");
        PlayClip(&SoundManager::buttonClickClip);
    } else {
        StartCoroutine(ShowAdAndLoadScene("home"));
    }
}

void GameManager::Restart() {
    if (LeaveStarted()) return;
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
    if (currentLevel < int(levelTemplates.size()) - 1) {
        ++currentLevel;
        if (DatabaseManager* profile = Profile("next level")) profile->SetCurrentLevel(currentLevel);
    }
    StartCoroutine(ShowAdAndLoadScene(SceneManager::GetActiveScene().name));
}

Routine GameManager::ShowAdAndLoadScene(std::string sceneName) {
    co_await waitOneSecond;
    Show(adsCallerEnd, true, "adsCallerEnd");
    co_await waitOneSecond;
    SceneManager::LoadScene(sceneName);
}

void GameManager::AddTime() { Log::Warning("AddTime is not available yet"); }
void GameManager::DoubleReward() { Log::Warning("DoubleReward is not available yet"); }
void GameManager::RewardCoinPack() { Log::Warning("RewardCoinPack is not available yet"); }
void GameManager::FreeStickers() { Log::Warning("FreeStickers is not available yet"); }
void GameManager::RewardUser() { Log::Warning("RewardUser is not available yet"); }

void GameManager::RateStars(int stars) {
    if (stars < 1 || stars > 5) {
        Log::Warning("GameManager: RateStars(", stars, ") out of 1..5; clamped");
        stars = std::clamp(stars, 1, 5);
    }
    rateStars = stars;
    if (rateNowButton) rateNowButton->SetInteractable(true);
    else Log::Warning("GameManager: rateNowButton is not set");
    for (std::size_t k = 0; k < starsImage.size(); ++k) {
        if (starsImage[k]) starsImage[k]->spriteName = int(k) < stars ? yellowStar : grayStar;
    }
}

void GameManager::RateNow() {
    if (rateStars > 3) AppServices::OpenURL("market://details?id=" + AppServices::packageId());
    Show(rateUsPanel, false, "rateUsPanel");
    Prefs::SetInt("IsRated", 1);
    StartMissionCompleteSequence();
    AnalyticsEvents::RateUs(true, rateStars);
}

void GameManager::RateLater() {
    Show(rateUsPanel, false, "rateUsPanel");
    StartMissionCompleteSequence();
    AnalyticsEvents::RateUs(false, 0);
}

} // namespace rs
