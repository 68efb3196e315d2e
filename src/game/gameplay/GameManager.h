#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameplay/LevelInfo.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/kits/FollowCamera.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/media/Animator.h"
#include "platform/media/Material.h"
#include "platform/media/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rs {

class AudioClip;
class DatabaseManager;
class Rigidbody;
class SoundManager;

// The controller of the gameplay scene: starts the level, runs its clock, decides the one
// outcome, banks pickups and tickets, hands a parked vehicle to its station and answers the
// in-level menus. Every other script of the scene reaches it through `instance`.
class GameManager final : public Behaviour {
public:
    // Scene wiring, in the order the scene lists it.
    Ref<GameObject> pausePanel;
    Ref<GameObject> gameplayPanel;
    Ref<GameObject> missionCompletePanel;
    Ref<GameObject> missionFailPanel;
    Ref<GameObject> objectivePanel;
    Ref<GameObject> rateUsPanel;
    Ref<GameObject> paintPanel;
    Ref<GameObject> freeStickerPanel;
    Ref<GameObject> cleaningOptionPanel;
    Ref<GameObject> notEnoughCoinsPanel;
    Ref<GameObject> payButton;
    Ref<GameObject> crossButtonNotEnough;
    std::vector<ObjectTemplate> vehicleTemplates;
    std::vector<ObjectTemplate> levelTemplates;
    std::vector<ObjectTemplate> paintVehicleTemplates;
    ObjectTemplate freeModeTemplate;
    Ref<GameObject> vehicleObj;
    Ref<GameObject> adsCallerEnd;
    std::vector<Ref<GameObject>> coinAnims;
    Ref<GameObject> coinCutAnim;
    Ref<GameObject> coinsGiftAnim;
    std::vector<Ref<GameObject>> serviceStations;
    Ref<Transform> vehicleTransform;
    Ref<Transform> freeModePos;
    Ref<ParticleSystem> coinsPS;
    Ref<Text> timerText;
    Ref<Text> coinsTextGameplay;
    Ref<Text> coinsTextGameover;
    Ref<Text> coinsEarnedText;
    Ref<Text> levelCompleteRewardText;
    Ref<Text> coinsTextGameComplete;
    Ref<Text> objectiveText;
    Ref<Text> infoText;
    Ref<Text> continueTextFail;
    Ref<Text> failReasonText;   // why the level was lost, on the fail panel
    Ref<Text> hitText;
    Ref<Text> levelInfoText;
    Ref<Button> continueButtonFail;
    Ref<Button> rateNowButton;
    Ref<Image> parkingFillImage;
    Ref<Image> fuelFillImage;
    Ref<Image> continueFillImage;
    std::vector<Ref<Image>> starsImage;   // 5
    std::string yellowStar = "YellowStar";
    std::string grayStar = "GrayStar";
    Ref<LevelInfo> levelInfo;             // empty in free mode
    Ref<FollowCamera> followCamera;
    Ref<TrafficSystem> aIContoller;
    std::shared_ptr<Material> arrowsMat;
    std::shared_ptr<Material> dirtMat;
    std::shared_ptr<Material> soapMat;
    Ref<Image> blackScreen;               // the wash bay's full-screen blink

    // Run-time state.
    int currentLevel = 0;
    int currentVehicle = 0;
    int currentMode = 0;   // 0 free, 1 challenge
    bool isGameOver = false;
    int currentReward = 0;
    int coinsAnimCounter = 0;
    int startCoins = 0;
    bool isPaused = false;
    int startTime = 0;
    int rateStars = 5;
    int hitCounter = 0;
    static inline GameManager* instance = nullptr;
    Ref<GameObject> damageObj;
    static constexpr int maxClockSeconds = 24 * 60 * 60;   // what automation may put on the clock
    int timeLeft = 0;
    std::string colonText = " : ";
    Vector2 arrowsOffset;
    int levelEarning = 0;
    int coinsEarned = 0;
    int levelReward = 0;
    Vector3 velocity;
    int currentSticker = 0;
    Ref<GameObject> doubleRewardButton;
    std::string selected = "Selected";
    std::string notSelected = "NotSelected";
    Ref<Image> buttonsImage;
    Ref<Image> steeringImage;
    Ref<Image> tiltImage;
    Ref<Animator> parkingAnim;
    Ref<Transform> camPos;
    std::vector<Ref<GameObject>> paintToolButtons;

    // The running clock, so the outcome and the parking dispatch can stop it.
    Coroutine timerCoroutine;
    // Made once and reused by every sequence.
    WaitForSeconds waitOneSecond{1.0f};
    WaitForSeconds waitPointZeroTwo{0.02f};

    // Level start and clock.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void EnableCar();
    void StartGame();
    void SetButtonsControl();
    void SetTiltControl();
    void SetSteeringnsControl();
    Routine Timer();
    Routine ObjectiveTypewriter();

    // Mission outcome.
    void MissionComplete();
    void MissionFail(int reason);
    void CalculateGameTime();
    Routine MissionCompleteSequence();
    Routine MissionFailSequence();
    Routine CountUp(Ref<Text> label, std::string prefix, int target);
    void StartMissionCompleteSequence();

    // Pickups, hits and tickets.
    void CoinPick();
    void GiftPick();
    void CarHit();
    void TicketSystem(Transform& ticketTrigger);
    void PayTicket();
    void EnableCrossButtonNotEnough();
    void CloseNotEnoughCoinsPanel();
    void DisableCoinsGiftAnim();
    Routine TicketSequence();
    Routine AfterTicketPaid();
    Routine HideCoinAnim(Ref<GameObject> slot);

    // Service dispatch.
    void SharedStuff();
    void SimpleParking();
    void DirtParking();
    void CleaningOption(int option);
    void FuelParking();
    void TyreParking();
    void RepairParking();
    void MakeoverParking();
    void DoneMakeover();
    void OpenStickerPanel(int sticker);
    void CloseStickerPanel();
    void SetInfoText(const std::string& message);
    void DisableInfoText();

    // In-level menus and rewarded offers.
    void Pause();
    void Resume();
    void Home();
    void Restart();
    void Next();
    Routine ShowAdAndLoadScene(std::string sceneName);
    void AddTime();
    void DoubleReward();
    void RewardCoinPack();
    void FreeStickers();
    void RewardUser();
    void WatchRewardedAd();
    void RateStars(int stars);
    void RateNow();
    void RateLater();

    void Reflect(FieldVisitor& visitor) override;

    // What currentReward holds while an offer's video plays.
    static constexpr int rewardRevival = 1;
    static constexpr int rewardDouble = 2;
    static constexpr int rewardSticker = 3;
    static constexpr int rewardCoinPack = 4;
    static constexpr int revivalSeconds = 60;
    static constexpr int coinPackCoins = 1000;

private:
    void Offer(int reward);
    void Revive();
    void PayRewardTwiceMore();
    void UnlockOfferedSticker();
    void StopClock();
    void ShowBalance();
    static int SecondsSinceStart();
    static void RaiseAchievement(int n);
    // Missing scene wiring costs a log line naming the field, never the rest of the step.
    static void Show(const Ref<GameObject>& object, bool shown, const char* field);
    static void ShowParentOf(const Ref<Text>& label, bool shown, const char* field);
    static void SetText(const Ref<Text>& label, std::string_view text, const char* field);
    static DatabaseManager* Profile(const char* forWhat);
    static void PlayClip(std::shared_ptr<AudioClip> SoundManager::*clip);
    int Balance() const;
    Rigidbody* VehicleBody() const;
    void FreezeVehicle(bool frozen);
    void SnapVehicleTo(const Ref<Transform>& pose, const char* field);
    void SetControlScheme(int scheme);
    std::string ClockText(bool twoDigitSeconds) const;

    // The win halves the music for a moment; whoever ends that moment (the sequence, or the
    // scene going away under it) puts back the level it had.
    void DuckMusic(bool ducked);
    bool LeaveStarted();

    int playTimeCountedFrom_ = 0;   // play time before this second is already in "GameTime"
    bool completeSequenceStarted_ = false;
    bool musicDucked_ = false;
    float musicVolumeBeforeDuck_ = 1.0f;
    bool leaving_ = false;   // a way out of the level is under way; later presses wait for it
};

} // namespace rs
