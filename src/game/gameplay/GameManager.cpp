/*
 * Starts a level, runs its countdown and supplies helpers for the rest of the class. Awake copies
 * the profile's choices into fields, creates the vehicle and then, by mode, a level or the
 * free-mode props. In challenge mode the countdown waits for StartGame; in free mode Awake starts
 * it at once. Timer counts down the shared timeLeft and reports a loss at the end, while StopClock
 * cancels it through timerCoroutine. OnDestroy settles the music and the play time and withdraws
 * the instance pointer.
 */
#include "game/gameplay/GameManager.h"

#include <climits>

#include "game/ads/AdMob_QV.h"
#include "game/analytics/AnalyticsEvents.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/LevelInfo.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/AppServices.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/DriverInput.h"
#include "platform/kits/FollowCamera.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/Animator.h"
#include "platform/media/Material.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rs {

namespace {

// A stored index that names no template falls back to the first one rather than crashing; the
// index is corrected too, so the unlock, the analytics and Next all speak of the level loaded.
const ObjectTemplate* PickTemplate(const std::vector<ObjectTemplate>& list, int& index, const char* field) {
    // The empty list is handled first because even the fallback entry 0 would be out of range
    // there. The caller's index keeps its value in this case.
    if (list.empty()) {
        Log::Error("GameManager: ", field, " is empty; nothing to create");
        return nullptr;
    }
    // With three templates, both 3 and -1 end up as 0. The cast is reached only for non-negative
    // values, so the comparison is between unsigned numbers.
    if (index < 0 || std::size_t(index) >= list.size()) {
        Log::Error("GameManager: ", field, " has no entry ", index, "; using entry 0");
        index = 0;
    }
    // The pointer leads into the vector itself, so it holds only until the list is changed;
    // callers use it at once and don't keep it.
    return &list[std::size_t(index)];
}

} // namespace

// ---- level start -------------------------------------------------------------------------

void GameManager::Awake() {
    Screen::SetSleepTimeout(Screen::NeverSleep);
    // Set before the vehicle and the level are created, so that their scripts can already reach
    // the controller through it.
    instance = this;
    Time::SetTimeScale(1.0f);

    // Without a profile these fields keep what they had; the header's defaults are all 0, which
    // means free mode with the first vehicle.
    if (DatabaseManager* profile = Profile("level start")) {
        currentLevel = profile->GetCurrentLevel();
        currentVehicle = profile->GetCurrentVehicle();
        currentMode = profile->GetCurrentMode();
        startCoins = profile->GetCoins();
    }

    // currentVehicle is passed by reference and may come back as 0. MakeoverParking later uses the
    // same field to choose the car to paint.
    if (const ObjectTemplate* vehicle = PickTemplate(vehicleTemplates, currentVehicle, "vehicleTemplates")) {
        GameObject* car = vehicle->Instantiate();
        if (car) {
            car->SetActive(true);
            vehicleObj = car;
            vehicleTransform = car->transform();
            if (followCamera) followCamera->SetTarget(car->transform());
            else Log::Warning("GameManager: followCamera is not set; the camera will not follow the vehicle");
        }
    }

    SetText(coinsTextGameplay, std::to_string(Balance()), "coinsTextGameplay");
    SetText(hitText, std::to_string(hitCounter) + " / 2", "hitText");

    if (currentMode == 1) {
        // vehicleTransform has to be set by now, because the start pose of the level is applied to
        // it below.
        if (const ObjectTemplate* level = PickTemplate(levelTemplates, currentLevel, "levelTemplates")) {
            if (GameObject* root = level->Instantiate()) {
                root->SetActive(true);
                LevelInfo* info = root->GetComponent<LevelInfo>();
                // The children are searched only if the root object itself has no LevelInfo.
                if (!info) info = root->GetComponentInChildren<LevelInfo>(true);
                if (!info) Log::Error("GameManager: level template '", level->name(), "' carries no LevelInfo");
                levelInfo = info;
            }
        }
        if (levelInfo) {
            SnapVehicleTo(levelInfo->vehicleStartPos, "vehicleStartPos");
            // Only the amount is set here. The countdown begins when StartGame runs, so reading
            // the objective costs no time.
            timeLeft = levelInfo->levelTime;
            SetText(levelInfoText, levelInfo->shortDescription, "levelInfoText");
        }
        ShowParentOf(timerText, true, "timerText");
        StartCoroutine(ObjectiveTypewriter());
        Show(objectivePanel, true, "objectivePanel");
        Show(gameplayPanel, false, "gameplayPanel");

        // A Repair level begins with one second of preparation: damage is switched on, damageObj
        // is shown at the vehicle and the body is held still. EnableCar then undoes all three.
        if (levelInfo && levelInfo->levelType == LevelType::Repair) {
            if (vehicleObj) {
                if (auto* kit = vehicleObj->GetComponent<VehicleController>()) kit->useDamage = true;
                else Log::Warning("GameManager: the vehicle has no VehicleController; no damage on this Repair level");
            }
            // The pose is copied from the vehicle, so this must come after SnapVehicleTo has moved
            // it to the start position.
            if (damageObj && vehicleTransform) {
                damageObj->transform()->SetPositionAndRotation(vehicleTransform->position(),
                                                               vehicleTransform->rotation());
            }
            Show(damageObj, true, "damageObj");
            FreezeVehicle(true);
            Invoke<&GameManager::EnableCar>(1.0f);
        }
        // The first five levels are learnt without traffic; later ones bring their own.
        const int traffic = currentLevel <= 4 ? 0 : levelInfo ? levelInfo->trafficVehicles : -1;
        // Zero is a real limit and -1 means that no level was loaded, hence the test for >= 0.
        // Level index 4 gives 0; index 5 with trafficVehicles at 8 gives 8.
        if (traffic >= 0) {
            if (aIContoller) aIContoller->SetMaxVehicles(traffic);
            else Log::Warning("GameManager: aIContoller is not set; traffic limit left alone");
        }
    } else if (currentMode == 0) {
        if (freeModeTemplate) freeModeTemplate.Instantiate();
        else Log::Error("GameManager: freeModeTemplate is not set; free mode has no props");
        SnapVehicleTo(freeModePos, "freeModePos");
        Show(objectivePanel, false, "objectivePanel");
        Show(gameplayPanel, true, "gameplayPanel");
        ShowParentOf(levelInfoText, false, "levelInfoText");
        ShowParentOf(timerText, true, "timerText");
        // Must be set before Timer starts, since the routine takes its first text from it: 500
        // seconds read as 8 : 20. There is no objective screen in this mode, so nothing else would
        // start the clock.
        timeLeft = 500;
        timerCoroutine = StartCoroutine(Timer());
    } else {
        Log::Warning("GameManager: unknown play mode ", currentMode, "; nothing loaded");
    }

    AnalyticsEvents::LevelStart(currentMode, currentLevel);

    // A stored value other than 0 or 1 selects steering. The setters go through SetControlScheme,
    // which writes the choice back, so a stray 7 becomes 2.
    const int controls = Prefs::GetInt("Controls");
    if (controls == 1) SetTiltControl();
    else if (controls == 0) SetButtonsControl();
    else SetSteeringnsControl();

    // Both marks take the same second, so no play time of this level counts as banked yet.
    startTime = SecondsSinceStart();
    playTimeCountedFrom_ = startTime;

    if (AdMob_QV::instance) AdMob_QV::instance->RequestBanner();
    else Log::Warning("GameManager: no AdMob_QV; no banner this level");
}

// Ends the Repair preparation one second after Awake. If the vehicle is missing, damageObj is
// still hidden.
void GameManager::EnableCar() {
    FreezeVehicle(false);
    Show(damageObj, false, "damageObj");
    if (vehicleObj) {
        if (auto* kit = vehicleObj->GetComponent<VehicleController>()) kit->useDamage = false;
    }
}

Routine GameManager::ObjectiveTypewriter() {
    Show(objectivePanel, true, "objectivePanel");
    // Cleared before the level is tested, so that an earlier text does not remain when there is no
    // objective to type.
    SetText(objectiveText, "", "objectiveText");
    if (!levelInfo) co_return;
    // A copy, because the routine sleeps between characters and must not depend on the level
    // object's string staying unchanged.
    const std::string objective = levelInfo->levelObjective;
    std::size_t shown = 0;
    while (shown < objective.size()) {
        co_await NextFrame{};
        // One character a frame: a UTF-8 sequence goes out whole, never as a broken byte.
        std::size_t next = shown + 1;
        while (next < objective.size() && (static_cast<unsigned char>(objective[next]) & 0xC0) == 0x80) ++next;
        // For a two-byte letter such as C3 A9 at the start, next goes from 1 to 2, because A9 & C0
        // is 80, the mark of a continuation byte. Both bytes then appear in the same frame.
        shown = next;
        SetText(objectiveText, std::string_view(objective).substr(0, shown), "objectiveText");
    }
}

// Leaves the objective screen and starts the countdown from the present timeLeft, which is not
// reset here.
void GameManager::StartGame() {
    Show(gameplayPanel, true, "gameplayPanel");
    Show(objectivePanel, false, "objectivePanel");
    // A second press must not start a second clock ticking twice as fast.
    StopClock();
    // The handle has to be kept: StopClock can cancel the countdown only through it.
    timerCoroutine = StartCoroutine(Timer());
}

// ---- clock -------------------------------------------------------------------------------

std::string GameManager::ClockText(bool twoDigitSeconds) const {
    // For 125 seconds this gives 2 : 05 with two digits and 2 : 5 without.
    const int minutes = timeLeft / 60;
    const int seconds = timeLeft % 60;
    std::string s = std::to_string(seconds);
    // The test for >= 0 matters because the remainder of a negative time is negative too; without
    // it, -5 would turn into 0-5.
    if (twoDigitSeconds && seconds >= 0 && seconds < 10) s = "0" + s;
    return std::to_string(minutes) + colonText + s;
}

// The first text is shown before any waiting. As the value is tested before it is reduced, a
// timeLeft of 2 runs out after three waits: one up front, then one each for 2 and 1.
Routine GameManager::Timer() {
    SetText(timerText, ClockText(false), "timerText");
    co_await waitOneSecond;
    while (true) {
        if (timeLeft < 1) {
            timerCoroutine = {};   // this clock is ending; the outcome has nothing to stop
            // An outcome decided elsewhere sets isGameOver, and running out of time must not add a
            // loss to it.
            if (!isGameOver) MissionFail(1);
            co_return;
        }
        SetText(timerText, ClockText(true), "timerText");
        co_await waitOneSecond;
        // The field is read afresh after the wait, so time added in the meantime counts. The
        // saturating sum stops at the lowest int instead of overflowing.
        timeLeft = Mathf::SaturatingAdd(timeLeft, -1);
    }
}

void GameManager::StopClock() {
    // Clearing the handle afterwards makes a second call do nothing, so callers need not know
    // whether a clock is running.
    if (timerCoroutine) StopCoroutine(timerCoroutine);
    timerCoroutine = {};
}

// ---- control scheme ----------------------------------------------------------------------

void GameManager::SetControlScheme(int scheme) {
    // The order of these arrays fixes the scheme numbers: 0 buttons, 1 tilt, 2 steering. It has to
    // agree with MobileControllerMode, because the number is cast to it, and with the values Awake
    // reads back from "Controls". The header declares the images in a different order.
    const Ref<Image>* images[] = {&buttonsImage, &tiltImage, &steeringImage};
    const char* names[] = {"buttonsImage", "tiltImage", "steeringImage"};
    for (int i = 0; i < 3; ++i) {
        if (*images[i]) (*images[i])->spriteName = i == scheme ? selected : notSelected;
        else Log::Warning("GameManager: ", names[i], " is not set");
    }
    DriverInput::SetMode(static_cast<MobileControllerMode>(scheme));
    Prefs::SetInt("Controls", scheme);
    PlayClip(&SoundManager::buttonClickClip);
}

void GameManager::SetButtonsControl() { SetControlScheme(0); }
void GameManager::SetTiltControl() { SetControlScheme(1); }
void GameManager::SetSteeringnsControl() { SetControlScheme(2); }

// ---- every frame -------------------------------------------------------------------------

void GameManager::Update() {
    // Scaling by the frame time keeps the speed at 0.5 a second whatever the frame rate; at 50
    // frames a second each step is 0.01.
    arrowsOffset.x += 0.5f * Time::deltaTime();
    if (arrowsMat) arrowsMat->mainTextureOffset = arrowsOffset;

    // Only the developer keys may follow this return; work that players need every frame has to
    // stay above it.
    if (!AppServices::developerMode()) return;
    // Limited to challenge mode, since free mode has no levelInfo to take the parking pose from.
    if (Input::GetKeyDown(KeyCode::P) && currentMode == 1) {
        if (levelInfo) SnapVehicleTo(levelInfo->parkingEndPos, "parkingEndPos");
        else Log::Warning("GameManager: developer key P ignored, no level is loaded");
    }
    if (Input::GetKeyDown(KeyCode::O)) MissionFail(1);
}

void GameManager::OnDestroy() {
    // Puts the music back if the scene goes away while the win still has it lowered.
    DuckMusic(false);
    CalculateGameTime();
    // A newer controller may already have put itself here, and its pointer must not be erased by
    // the old one leaving.
    if (instance == this) instance = nullptr;
}

// ---- helpers -----------------------------------------------------------------------------

int GameManager::SecondsSinceStart() {
    const double t = Time::realtimeSinceStartup();
    // The limit is tested before the cast because converting a double that does not fit an int is
    // undefined. 12.9 gives 12, and negative values give 0.
    return t >= double(INT_MAX) ? INT_MAX : (t > 0 ? int(t) : 0);
}

void GameManager::Show(const Ref<GameObject>& object, bool shown, const char* field) {
    if (object) object->SetActive(shown);
    else Log::Warning("GameManager: ", field, " is not set");
}

void GameManager::ShowParentOf(const Ref<Text>& label, bool shown, const char* field) {
    if (!label) {
        Log::Warning("GameManager: ", field, " is not set");
        return;
    }
    // The parent is switched instead of the label, so whatever else sits under that parent appears
    // and disappears with the text.
    Transform* parent = label->transform()->parent();
    if (parent) parent->gameObject()->SetActive(shown);
    else Log::Warning("GameManager: ", field, " has no parent object to show or hide");
}

void GameManager::SetText(const Ref<Text>& label, std::string_view text, const char* field) {
    if (label) label->SetText(text);
    else Log::Warning("GameManager: ", field, " is not set");
}

DatabaseManager* GameManager::Profile(const char* forWhat) {
    // For steps that need the profile: the caller gets null and skips its work, and the log says
    // which work that was. Balance asks for the same object but stays silent.
    DatabaseManager* profile = DatabaseManager::instance.get();
    if (!profile) Log::Error("GameManager: no DatabaseManager; ", forWhat, " skipped");
    return profile;
}

void GameManager::PlayClip(std::shared_ptr<AudioClip> SoundManager::*clip) {
    // The caller names a clip field of SoundManager, and that field is read only once the manager
    // is known to exist. Without one, no sound is played.
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayOneShotClip(sound->*clip);
}

int GameManager::Balance() const {
    DatabaseManager* profile = DatabaseManager::instance.get();
    // A missing profile counts as no coins, which also makes CleaningOption refuse the sale.
    return profile ? profile->GetCoins() : 0;
}

void GameManager::ShowBalance() { SetText(coinsTextGameplay, std::to_string(Balance()), "coinsTextGameplay"); }

Rigidbody* GameManager::VehicleBody() const {
    // Looked up on each call, so the result follows vehicleObj if that is ever replaced.
    return vehicleObj ? vehicleObj->GetComponent<Rigidbody>() : nullptr;
}

void GameManager::FreezeVehicle(bool frozen) {
    // A kinematic body is no longer moved by forces or gravity, which holds the vehicle in place
    // until it is released.
    if (Rigidbody* body = VehicleBody()) body->SetKinematic(frozen);
    else Log::Warning("GameManager: the vehicle has no physics body to ", frozen ? "freeze" : "release");
}

void GameManager::SnapVehicleTo(const Ref<Transform>& pose, const char* field) {
    if (!pose) {
        Log::Warning("GameManager: ", field, " is not set; the vehicle stays where it is");
        return;
    }
    if (!vehicleTransform) {
        Log::Warning("GameManager: no vehicle to move to ", field);
        return;
    }
    // Only position and rotation are written; the vehicle's scale stays as it was.
    vehicleTransform->SetPositionAndRotation(pose->position(), pose->rotation());
}

void GameManager::RaiseAchievement(int n) {
    const std::string prefix = "Achievement" + std::to_string(n);
    // For n = 3, "Achievement3Available" becomes 1 only while "Achievement3Claimed" is 0, so a
    // claimed achievement is not offered again.
    if (Prefs::GetInt(prefix + "Claimed") == 0) Prefs::SetInt(prefix + "Available", 1);
}

// ---- reflection --------------------------------------------------------------------------

namespace {

std::vector<std::string> TemplateNames(const std::vector<ObjectTemplate>& list) {
    std::vector<std::string> names;
    for (const ObjectTemplate& t : list) names.push_back(t.name());
    return names;
}

// A missing material is reported as an empty name.
std::string MaterialName(const std::shared_ptr<Material>& m) { return m ? m->name : std::string(); }

} // namespace

void GameManager::Reflect(FieldVisitor& v) {
    // The base class lists its own fields first.
    Behaviour::Reflect(v);
    v.Field("pausePanel", pausePanel);
    v.Field("gameplayPanel", gameplayPanel);
    v.Field("missionCompletePanel", missionCompletePanel);
    v.Field("missionFailPanel", missionFailPanel);
    v.Field("objectivePanel", objectivePanel);
    v.Field("rateUsPanel", rateUsPanel);
    v.Field("paintPanel", paintPanel);
    v.Field("freeStickerPanel", freeStickerPanel);
    v.Field("cleaningOptionPanel", cleaningOptionPanel);
    v.Field("notEnoughCoinsPanel", notEnoughCoinsPanel);
    v.Field("payButton", payButton);
    v.Field("crossButtonNotEnough", crossButtonNotEnough);
    // Templates are code, not data: automation sees their names only.
    v.ReadOnly("vehicleTemplates", TemplateNames(vehicleTemplates));
    v.ReadOnly("levelTemplates", TemplateNames(levelTemplates));
    v.ReadOnly("paintVehicleTemplates", TemplateNames(paintVehicleTemplates));
    v.ReadOnly("freeModeTemplate", freeModeTemplate.name());
    v.Field("vehicleObj", vehicleObj);
    v.Field("adsCallerEnd", adsCallerEnd);
    v.Field("coinAnims", coinAnims);
    v.Field("coinCutAnim", coinCutAnim);
    v.Field("coinsGiftAnim", coinsGiftAnim);
    v.Field("serviceStations", serviceStations);
    v.Field("vehicleTransform", vehicleTransform);
    v.Field("freeModePos", freeModePos);
    v.Field("coinsPS", coinsPS);
    v.Field("timerText", timerText);
    v.Field("coinsTextGameplay", coinsTextGameplay);
    v.Field("coinsTextGameover", coinsTextGameover);
    v.Field("coinsEarnedText", coinsEarnedText);
    v.Field("levelCompleteRewardText", levelCompleteRewardText);
    v.Field("coinsTextGameComplete", coinsTextGameComplete);
    v.Field("objectiveText", objectiveText);
    v.Field("infoText", infoText);
    v.Field("continueTextFail", continueTextFail);
    v.Field("failReasonText", failReasonText);
    v.Field("hitText", hitText);
    v.Field("levelInfoText", levelInfoText);
    v.Field("continueButtonFail", continueButtonFail);
    v.Field("rateNowButton", rateNowButton);
    v.Field("parkingFillImage", parkingFillImage);
    v.Field("fuelFillImage", fuelFillImage);
    v.Field("continueFillImage", continueFillImage);
    v.Field("starsImage", starsImage);
    v.Field("yellowStar", yellowStar);
    v.Field("grayStar", grayStar);
    v.Field("levelInfo", levelInfo);
    v.Field("followCamera", followCamera);
    v.Field("aIContoller", aIContoller);
    v.ReadOnly("arrowsMat", MaterialName(arrowsMat));
    v.ReadOnly("dirtMat", MaterialName(dirtMat));
    v.ReadOnly("soapMat", MaterialName(soapMat));
    v.Field("blackScreen", blackScreen);
    // These carry no range. PickTemplate checks the level and vehicle indexes at level start, and
    // MakeoverParking checks the vehicle again before using it.
    v.Field("currentLevel", currentLevel);
    v.Field("currentVehicle", currentVehicle);
    v.Field("currentMode", currentMode);
    v.Field("isGameOver", isGameOver);
    v.Field("currentReward", currentReward);
    v.Field("coinsAnimCounter", coinsAnimCounter, 0, INT_MAX);
    v.Field("startCoins", startCoins);
    v.Field("isPaused", isPaused);
    v.Field("startTime", startTime, 0, maxClockSeconds);
    v.Field("rateStars", rateStars, 0, 5);
    v.Field("hitCounter", hitCounter, 0, INT_MAX);
    v.Field("damageObj", damageObj);
    // The upper bound is 86400 seconds, which the clock shows as 1440 : 00.
    v.Field("timeLeft", timeLeft, 0, maxClockSeconds);
    v.Field("colonText", colonText);
    v.Field("arrowsOffset", arrowsOffset);
    v.Field("levelEarning", levelEarning);
    v.Field("coinsEarned", coinsEarned);
    v.Field("levelReward", levelReward);
    v.Field("velocity", velocity);
    v.Field("currentSticker", currentSticker);
    v.Field("doubleRewardButton", doubleRewardButton);
    v.Field("selected", selected);
    v.Field("notSelected", notSelected);
    v.Field("buttonsImage", buttonsImage);
    v.Field("steeringImage", steeringImage);
    v.Field("tiltImage", tiltImage);
    v.Field("parkingAnim", parkingAnim);
    v.Field("camPos", camPos);
    v.Field("paintToolButtons", paintToolButtons);
}

} // namespace rs
