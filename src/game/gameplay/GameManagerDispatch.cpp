/*
 * Takes over a parked vehicle and leads it into the service its level offers. SharedStuff does the
 * common part, placing camera and vehicle and hiding the driving controls; each kind of parking
 * then stops the clock, so that time cannot run out during the service. Tyre and repair work
 * starts by enabling a component found through levelInfo, a wash waits for the player's choice in
 * CleaningOption, and a makeover swaps the vehicle for a paintable copy. DoneMakeover leads on to
 * MissionComplete.
 */
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelInfo.h"
#include "game/audio/SoundManager.h"
#include "game/profile/DatabaseManager.h"
#include "game/stations/WashStoreHandler.h"
#include "platform/ui/Toast.h"
#include "game/stations/TyreShop.h"
#include "game/stations/WorkerRepair.h"
#include "platform/core/Log.h"
#include "platform/kits/FollowCamera.h"
#include "platform/ui/Text.h"
#include "game/stations/CameraOrbit.h"

namespace rs {

void GameManager::SharedStuff() {
    // Following has to stop before the camera is placed, or it could move the camera away from the
    // end pose again.
    if (followCamera) followCamera->SetEnabled(false);
    else Log::Warning("GameManager: followCamera is not set");
    if (!levelInfo) {
        Log::Error("GameManager: parking ignored the end poses, no level is loaded");
    } else if (followCamera && levelInfo->cameraEndPos) {
        followCamera->transform()->SetPositionAndRotation(levelInfo->cameraEndPos->position(),
                                                          levelInfo->cameraEndPos->rotation());
    } else {
        Log::Warning("GameManager: no camera or cameraEndPos; the camera stays");
    }
    // Small vehicles are scaled up so the station's animation fits them.
    if (vehicleTransform && vehicleTransform->localScale().x < 1.0f) {
        // A scale of 0.8 becomes 1.35, while 1.0 is left alone. A second call changes nothing,
        // since 1.35 is no longer below the limit.
        vehicleTransform->SetLocalScale(Vector3(1.35f, 1.35f, 1.35f));
    }
    if (levelInfo) SnapVehicleTo(levelInfo->parkingEndPos, "parkingEndPos");
    // Held still after the move, so that physics cannot push the vehicle off its pose.
    FreezeVehicle(true);
    Show(gameplayPanel, false, "gameplayPanel");
}

void GameManager::SimpleParking() {
    SharedStuff();
    // From here on Timer can no longer end the level as a loss.
    StopClock();
}

void GameManager::FuelParking() {
    SharedStuff();
    StopClock();
}

// Starts no station by itself; the panel opened at the end leads to CleaningOption, which does.
void GameManager::DirtParking() {
    SharedStuff();
    if (levelInfo) Show(levelInfo->parkingPoint, false, "parkingPoint");
    else Log::Error("GameManager: DirtParking without a level; no spot to hide");
    StopClock();
    Show(cleaningOptionPanel, true, "cleaningOptionPanel");
}

void GameManager::CleaningOption(int option) {
    if (option != 0 && option != 1) {
        Log::Error("GameManager: CleaningOption ", option, " is not a wash; only 0 and 1 are");
        return;
    }
    const int price = option == 1 ? 50 : 20;
    // With 35 coins, option 0 at 20 goes ahead and option 1 at 50 is refused. The panel stays
    // open, so the cheaper wash can still be chosen.
    if (Balance() < price) {
        Toast::Show("Not Enough Coins");
        return;
    }
    // Find the bay before taking any coins: a wash that cannot start must not be paid for.
    if (!levelInfo) {
        Log::Error("GameManager: CleaningOption without a level; no wash bay to start");
        return;
    }
    const int station = levelInfo->serviceStationNumber;
    // The range is checked before indexing, so a wrong station number or an empty slot ends as a
    // null bay and is reported below.
    GameObject* bay = station >= 0 && std::size_t(station) < serviceStations.size()
                          ? serviceStations[std::size_t(station)].get() : nullptr;
    WashStoreHandler* wash = bay ? bay->GetComponentInChildren<WashStoreHandler>(true) : nullptr;
    if (!wash) {
        Log::Error("GameManager: service station ", station, " has no WashStoreHandler; the wash is not sold");
        return;
    }
    // A second press during a running wash must not take the price again, so this comes before the
    // payment.
    if (wash->sequenceStarted()) {
        Log::Warning("GameManager: the wash is already running; option ", option, " ignored");
        return;
    }
    Show(cleaningOptionPanel, false, "cleaningOptionPanel");
    // Set before the handler is enabled, so that the wash starts with the chosen kind.
    wash->shineWash = option == 1;
    if (DatabaseManager* profile = Profile("the wash payment")) profile->SubtractCoins(price);
    PlayClip(&SoundManager::coinsBlastClip);
    ShowBalance();
    wash->SetEnabled(true);
}
void GameManager::TyreParking() {
    SharedStuff();
    if (!levelInfo) {
        Log::Error("GameManager: TyreParking without a level; no tyre shop to start");
        // The clock is stopped on this path as well, because SharedStuff has already frozen the
        // vehicle and hidden the controls.
        StopClock();
        return;
    }
    Show(levelInfo->parkingPoint, false, "parkingPoint");
    const int station = levelInfo->serviceStationNumber;
    GameObject* stationObj = station >= 0 && std::size_t(station) < serviceStations.size()
                                 ? serviceStations[std::size_t(station)].get() : nullptr;
    TyreShop* shop = stationObj ? stationObj->GetComponentInChildren<TyreShop>(true) : nullptr;
    if (shop) shop->SetEnabled(true);
    else Log::Error("GameManager: service station ", station, " has no TyreShop; the tyres are not changed");
    StopClock();
}
void GameManager::RepairParking() {
    SharedStuff();
    if (!levelInfo) {
        Log::Error("GameManager: RepairParking without a level; no worker to start");
        StopClock();
        return;
    }
    Show(levelInfo->parkingPoint, false, "parkingPoint");
    // The worker belongs to the level itself, so serviceStations is not consulted here.
    WorkerRepair* repair = levelInfo->worker ? levelInfo->worker->GetComponent<WorkerRepair>() : nullptr;
    if (repair) repair->SetEnabled(true);
    else Log::Error("GameManager: the level's worker has no WorkerRepair; nobody repairs the vehicle");
    StopClock();
}
namespace {

// The makeover's ending: a pause to admire the paint, the cheer, then the win. A free routine
// (started on the controller, so it dies with it) keeps the controller's header untouched.
Routine MakeoverSequence(GameManager* manager) {
    // Two seconds pass before the cheer and one more before the win, three in all.
    co_await manager->waitOneSecond;
    co_await manager->waitOneSecond;
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayOneShotClip(sound->brilliant);
    co_await manager->waitOneSecond;
    manager->MissionComplete();
}

} // namespace

void GameManager::MakeoverParking() {
    // Tested before SharedStuff, unlike in the other services: without a level the vehicle, camera
    // and clock stay untouched.
    if (!levelInfo) {
        Log::Error("GameManager: MakeoverParking without a level; nothing to make over");
        return;
    }
    SharedStuff();
    Show(levelInfo->parkingPoint, false, "levelInfo.parkingPoint");
    StopClock();
    // The driven vehicle is hidden, not destroyed, and the copy made below stands in its place.
    Show(vehicleObj, false, "vehicleObj");

    if (paintVehicleTemplates.empty()) {
        Log::Error("GameManager: no paint vehicle templates; the makeover has no car to paint");
    } else {
        std::size_t index = std::size_t(currentVehicle);
        if (currentVehicle < 0 || index >= paintVehicleTemplates.size()) {
            Log::Error("GameManager: no paint vehicle template ", currentVehicle, "; using template 0");
            index = 0;
        }
        const Transform* pose = levelInfo->parkingEndPos.get();
        GameObject* copy = pose ? paintVehicleTemplates[index].Instantiate(pose->position(), pose->rotation())
                                : paintVehicleTemplates[index].Instantiate();
        if (!pose) Log::Warning("GameManager: no parkingEndPos; the makeover copy stands at the origin");
        if (copy) {
            copy->SetActive(true);
            CameraOrbit* orbit = followCamera ? followCamera->gameObject()->GetComponent<CameraOrbit>() : nullptr;
            if (orbit) {
                // The target is set before the orbit is enabled, so it has something to circle
                // from the start. SharedStuff has already switched following off, so the two do
                // not compete for the camera.
                orbit->target = copy->transform();
                orbit->SetEnabled(true);
            } else {
                Log::Error("GameManager: the follow camera has no CameraOrbit; the makeover view stays put");
            }
        }
    }
    // Opened even if no copy could be made, so the player can still go on to DoneMakeover.
    Show(paintPanel, true, "paintPanel");
}

void GameManager::DoneMakeover() {
    Show(paintPanel, false, "paintPanel");
    StartCoroutine(MakeoverSequence(this));
}

void GameManager::OpenStickerPanel(int sticker) {
    // With four tool buttons, 0 to 3 are accepted. A refused number leaves currentSticker and the
    // panel as they were.
    if (sticker < 0 || std::size_t(sticker) >= paintToolButtons.size()) {
        Log::Error("GameManager: OpenStickerPanel(", sticker, ") names no tool button of ", paintToolButtons.size());
        return;
    }
    currentSticker = sticker;
    Show(freeStickerPanel, true, "freeStickerPanel");
}

void GameManager::CloseStickerPanel() { Show(freeStickerPanel, false, "freeStickerPanel"); }

void GameManager::SetInfoText(const std::string& message) {
    // If a second message comes two seconds after the first, the first one's hide removes it after
    // only one second.
    ShowParentOf(infoText, true, "infoText");
    SetText(infoText, message, "infoText");
    // Every message schedules its own hide, so a newer one may be cut short by an older hide.
    Invoke<&GameManager::DisableInfoText>(3.0f);
}

void GameManager::DisableInfoText() { ShowParentOf(infoText, false, "infoText"); }

} // namespace rs
