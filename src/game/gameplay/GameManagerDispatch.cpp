#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelInfo.h"
#include "platform/core/Log.h"
#include "platform/kits/FollowCamera.h"
#include "platform/ui/Text.h"

namespace rs {

void GameManager::SharedStuff() {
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
        vehicleTransform->SetLocalScale(Vector3(1.35f, 1.35f, 1.35f));
    }
    if (levelInfo) SnapVehicleTo(levelInfo->parkingEndPos, "parkingEndPos");
    FreezeVehicle(true);
    Show(gameplayPanel, false, "gameplayPanel");
}

void GameManager::SimpleParking() {
    SharedStuff();
    StopClock();
}

void GameManager::FuelParking() {
    SharedStuff();
    StopClock();
}

void GameManager::DirtParking() { Log::Warning("DirtParking is not available yet"); }
void GameManager::CleaningOption(int) { Log::Warning("CleaningOption is not available yet"); }
void GameManager::TyreParking() { Log::Warning("TyreParking is not available yet"); }
void GameManager::RepairParking() { Log::Warning("RepairParking is not available yet"); }
void GameManager::MakeoverParking() { Log::Warning("MakeoverParking is not available yet"); }
void GameManager::DoneMakeover() { Log::Warning("DoneMakeover is not available yet"); }
void GameManager::OpenStickerPanel(int) { Log::Warning("OpenStickerPanel is not available yet"); }
void GameManager::CloseStickerPanel() { Log::Warning("CloseStickerPanel is not available yet"); }

void GameManager::SetInfoText(const std::string& message) {
    ShowParentOf(infoText, true, "infoText");
    SetText(infoText, message, "infoText");
    // Every message schedules its own hide, so a newer one may be cut short by an older hide.
    Invoke<&GameManager::DisableInfoText>(3.0f);
}

void GameManager::DisableInfoText() { ShowParentOf(infoText, false, "infoText"); }

} // namespace rs
