/*
 * Settles how a level ends. MissionComplete and MissionFail both turn away when isGameOver is set,
 * so one result counts until a revival clears it. Each banks play time and earnings at once and
 * leaves the panels and count-ups to a coroutine, so the stored totals do not depend on the player
 * waiting for the animation. Totals kept in Prefs are added with saturation and feed the
 * achievements.
 */
#include <climits>

#include "game/analytics/AnalyticsEvents.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelInfo.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/AudioSource.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rs {

namespace {

// The unlocked count stops here: 33 can still become 34, but 34 never grows.
constexpr int lastUnlockableLevel = 34;

// Adds in 64 bits and clamps to the int range, so a full counter stays at INT_MAX instead of
// wrapping to a negative number. Subtraction is done by passing a negated second value.
int SaturatedSum(long long a, long long b) {
    const long long sum = a + b;
    return sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : int(sum));
}

// Tracks lifetime earnings for the fifth achievement and stops once it is claimed. A stored 49900
// plus 100 gives 50000, which makes it available. The amount may be negative when more was spent
// than collected, and then the total drops.
void AddToGameEarnings(int amount) {
    if (Prefs::GetInt("Achievement5Claimed") != 0) return;
    const int sum = SaturatedSum(Prefs::GetInt("GameEarnings"), amount);
    Prefs::SetInt("GameEarnings", sum);
    if (sum > 49999 && Prefs::GetInt("Achievement5Claimed") == 0) Prefs::SetInt("Achievement5Available", 1);
}

} // namespace

void GameManager::MissionComplete() {
    if (isGameOver) return;
    if (!levelInfo) {
        // Only a loaded level has a reward and an end pose; a win without one is a wiring fault.
        Log::Error("GameManager: MissionComplete ignored, no level is loaded");
        return;
    }
    // Set before anything is paid, so a second call cannot pay the reward again.
    isGameOver = true;
    CalculateGameTime();
    PlayClip(&SoundManager::levelCompleteClip);
    SnapVehicleTo(levelInfo->parkingEndPos, "parkingEndPos");

    DatabaseManager* profile = Profile("level reward and unlock");
    if (profile) profile->AddCoins(levelInfo->levelReward);
    StopClock();

    // Without a profile the count is 0, so nothing is unlocked and neither level achievement below
    // is raised.
    int unlocked = profile ? profile->GetLevelsUnlocked() : 0;
    // Only a win at or beyond the unlocked count opens a level, one per win: with 5 unlocked,
    // winning level 5 gives 6, while replaying level 3 changes nothing.
    if (profile && unlocked < lastUnlockableLevel && unlocked <= currentLevel) {
        ++unlocked;
        profile->SetLevelsUnlocked(unlocked);
        AnalyticsEvents::ContentUnlock(unlocked);
    }
    Prefs::SetInt("XPPoints", SaturatedSum(Prefs::GetInt("XPPoints"), 100));
    // The level's share of the earnings is banked with the win: a player who leaves before
    // the win panel has counted up must not lose it.
    coinsEarned = SaturatedSum(Balance(), -static_cast<long long>(startCoins));
    levelReward = levelInfo->levelReward;
    levelEarning = SaturatedSum(coinsEarned, levelReward);
    AddToGameEarnings(levelEarning);
    // Compares the count after the possible increment above, so the win that reaches 4 or 14
    // raises the achievement straight away.
    if (unlocked == 14) RaiseAchievement(6);
    else if (unlocked == 4) RaiseAchievement(4);

    if (Prefs::GetInt("IsRated") != 0) {
        StartMissionCompleteSequence();
    } else {
        const int count = Prefs::GetInt("RateUsCount");
        // Every fourth unrated win asks: counts 0, 1 and 2 go straight to the win sequence, and 3
        // shows the prompt. The sequence then waits for RateNow or RateLater.
        if (count % 4 == 3) Show(rateUsPanel, true, "rateUsPanel");
        else StartMissionCompleteSequence();
        Prefs::SetInt("RateUsCount", SaturatedSum(count, 1));
    }
    AnalyticsEvents::LevelFinish(currentLevel, timeLeft);
}

void GameManager::StartMissionCompleteSequence() {
    // Both answers of the rating prompt lead here; the win panel counts up once.
    if (completeSequenceStarted_) return;
    completeSequenceStarted_ = true;
    StartCoroutine(MissionCompleteSequence());
}

// Waits a second, shows the win panel, waits three more and then counts up three labels in turn,
// each starting when the one before has finished.
Routine GameManager::MissionCompleteSequence() {
    DuckMusic(true);
    co_await waitOneSecond;
    Show(gameplayPanel, false, "gameplayPanel");
    Show(missionCompletePanel, true, "missionCompletePanel");
    Show(vehicleObj, false, "vehicleObj");
    for (int i = 0; i < 3; ++i) co_await waitOneSecond;
    DuckMusic(false);

    // Computed again because the balance may have changed during the four seconds of waiting.
    coinsEarned = SaturatedSum(Balance(), -static_cast<long long>(startCoins));
    co_await CountUp(coinsEarnedText, "Coins Earned: ", coinsEarned);
    // If the level has gone by now, the reward stored by MissionComplete is shown.
    if (levelInfo) levelReward = levelInfo->levelReward;
    co_await CountUp(levelCompleteRewardText, "Level Complete Reward: ", levelReward);
    co_await CountUp(coinsTextGameComplete, "Total Coins: ", Balance());
    Prefs::SetInt("Coins", Balance());
}

// Halves the music volume and later restores it, for example 0.8 to 0.4 and back. The flag makes
// repeated calls harmless: a second duck would otherwise save the halved volume as the one to
// restore.
void GameManager::DuckMusic(bool ducked) {
    SoundManager* sound = SoundManager::instance.get();
    if (!sound || !sound->bgAudioSource) return;
    AudioSource& music = *sound->bgAudioSource;
    if (ducked && !musicDucked_) {
        musicVolumeBeforeDuck_ = music.volume();
        music.SetVolume(musicVolumeBeforeDuck_ * 0.5f);
        musicDucked_ = true;
    } else if (!ducked && musicDucked_) {
        music.SetVolume(musicVolumeBeforeDuck_);
        musicDucked_ = false;
    }
}

// Counts in at most 50 steps, so large sums take no longer than 50. A target of 30 takes 30 steps
// of 1; zero or a negative target takes none and is printed directly.
Routine GameManager::CountUp(Ref<Text> label, std::string prefix, int target) {
    PlayClip(&SoundManager::coinsCounting);
    const int steps = target < 50 ? (target > 0 ? target : 0) : 50;
    const int step = target < 50 ? 1 : target / 50;
    int value = 0;
    for (int i = 0; i < steps; ++i) {
        value += step;
        SetText(label, prefix + std::to_string(value), "count-up label");
        co_await waitPointZeroTwo;
    }
    // Integer division can fall short: 120 climbs by 2 to 100 in 50 steps, and this line writes
    // the exact 120.
    SetText(label, prefix + std::to_string(target), "count-up label");
    if (SoundManager* sound = SoundManager::instance.get()) sound->StopOneShotClip();
}

// Reason 0 is a crash and any other value is the clock. Unlike a win, a failure adds no level
// reward to the earnings.
void GameManager::MissionFail(int reason) {
    if (isGameOver) return;
    CalculateGameTime();
    SetText(coinsTextGameover, "Coins: " + std::to_string(Balance()), "coinsTextGameover");
    // The player is told why, not just that: a crash too many or the clock.
    if (failReasonText) failReasonText->SetText(reason == 0 ? "Two crashes: the car is out!" : "Time is up!");
    isGameOver = true;
    Show(gameplayPanel, false, "gameplayPanel");
    // The player may fail while this panel is open, so it is closed with the rest of the play
    // screen.
    Show(notEnoughCoinsPanel, false, "notEnoughCoinsPanel");
    StopClock();
    StartCoroutine(MissionFailSequence());
    coinsEarned = SaturatedSum(Balance(), -static_cast<long long>(startCoins));
    AddToGameEarnings(coinsEarned);
    AnalyticsEvents::LevelFail(currentMode, currentLevel, reason);
}

Routine GameManager::MissionFailSequence() {
    co_await waitOneSecond;
    PlayClip(&SoundManager::coinsCounting);
    Show(missionFailPanel, true, "missionFailPanel");
    Show(vehicleObj, false, "vehicleObj");
    co_await waitOneSecond;

    float t = 5.0f;
    while (t > 0.0f) {
        t -= Time::deltaTime();
        if (continueFillImage) continueFillImage->SetFillAmount(t / 5.0f);
        // Adding 1 before truncating rounds up, so 4.3 seconds left reads 5 and 0.4 reads 1.
        SetText(continueTextFail, std::to_string(int(t + 1.0f)), "continueTextFail");
        // No wait after the last pass, so the button is disabled in the same frame the time runs
        // out.
        if (t > 0.0f) co_await NextFrame{};
    }
    if (continueButtonFail) continueButtonFail->SetInteractable(false);
    else Log::Warning("GameManager: continueButtonFail is not set");
    SetText(continueTextFail, "0", "continueTextFail");
}

void GameManager::CalculateGameTime() {
    // Each second of play counts once: a later accumulation (leaving the scene after the result
    // panel) only adds the time since this one.
    const int now = SecondsSinceStart();
    const long long played = static_cast<long long>(now) - playTimeCountedFrom_;
    playTimeCountedFrom_ = now;
    // If the clock reads less than the last mark, nothing is added. With the mark at 90, a call at
    // 95 adds 5 seconds.
    const int total = SaturatedSum(Prefs::GetInt("GameTime"), played > 0 ? played : 0);
    Prefs::SetInt("GameTime", total);
    // Tested on the running total at each call, so 1300 seconds raises both achievements.
    if (total >= 600) RaiseAchievement(1);
    if (total >= 1200) RaiseAchievement(3);
}

} // namespace rs
