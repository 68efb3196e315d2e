/*
 * Runs the showroom: stepping through the vehicles, buying them and leaving for a level or a
 * drive. currentVehicle is the shared index into the parallel lists, and the length of prices
 * decides how many vehicles there are. Next and Previous move that index, then refresh the model,
 * buttons, price and camera, while Update eases the three bars towards the new vehicle's values.
 * Ownership lives in the profile and is cached in vehiclesUnlocked, which Awake sizes and OnEnable
 * fills. BuyVehicle updates both, and Continue stores the choice before moving on.
 */
#include "game/menus/VehicleSelection.h"

#include <algorithm>

#include "game/analytics/AnalyticsEvents.h"
#include "game/audio/SoundManager.h"
#include "game/menus/AchievementsManager.h"
#include "game/menus/MenuPanels.h"
#include "game/profile/DatabaseManager.h"
#include "game/stations/CameraRotate.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rs {

namespace {

// Buying the vehicle at index 4, the fifth in the list, makes achievement 2 available to claim.
constexpr int achievementVehicle = 4;
constexpr int vehicleAchievement = 2;

constexpr const char* owner = "VehicleSelection";

void Show(const Ref<GameObject>& panel, bool shown, std::string_view field) {
    MenuPanels::Show(panel, shown, owner, field);
}

void PlayPurchase() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayOneShotClip(sound->purchaseClip);
}

// Bounds-checked read that returns a copy, or the fallback for a negative or too large index. It
// lets a list shorter than prices be used without reading past its end.
template <class T> T At(const std::vector<T>& list, int i, T fallback) {
    return i >= 0 && std::size_t(i) < list.size() ? list[std::size_t(i)] : fallback;
}

void Ease(const Ref<Image>& bar, float target) {
    // Closes a fixed share of the remaining gap on each call. With an easing of 0.05, a bar at 0
    // heading for 1 goes to 0.05, then to 0.0975, so it moves quickly at first and slows near the
    // target.
    if (Image* image = bar.get()) image->SetFillAmount(image->fillAmount() + (target - image->fillAmount()) * VehicleSelection::barEasing);
}

} // namespace

void VehicleSelection::Awake() {
    // All flags start false, and OnEnable fills them from the profile. Until then IsOwned relies
    // on its own look at the profile.
    vehiclesUnlocked.assign(prices.size(), false);
    Show(prevButton, false, "prevButton");
    if (prices.empty()) Log::Error("VehicleSelection: no vehicles configured; the showroom has nothing to show");
    // The price list sets the expected length. A mismatch is reported and not fatal, because the
    // lists are read through At with a fallback.
    const std::size_t count = prices.size();
    if (race.size() != count || brake.size() != count || handling.size() != count ||
        desiredDistance.size() != count || vehicles.size() != count) {
        Log::Error("VehicleSelection: ", count, " prices but ", race.size(), "/", brake.size(), "/", handling.size(),
                   " bar values, ", desiredDistance.size(), " camera distances and ", vehicles.size(),
                   " models; the missing ones read as empty");
    }
    currentVehicle = 0;
    CheckStoredVehicle();
}

// Changes nothing, neither the stored value nor the shown vehicle.
void VehicleSelection::CheckStoredVehicle() const {
    // The showroom always starts at vehicle 0; a stored choice the player cannot drive is only
    // reported here, the next Continue stores a sound one.
    DatabaseManager* profile = DatabaseManager::instance.get();
    if (!profile) return;
    const int stored = profile->GetCurrentVehicle();
    if (stored < 0 || stored >= vehicleCount()) {
        Log::Error("VehicleSelection: stored CurrentVehicle ", stored, " is outside 0..", vehicleCount() - 1,
                   "; the showroom shows vehicle 0");
    } else if (!IsOwned(stored)) {
        Log::Error("VehicleSelection: stored CurrentVehicle ", stored, " is not owned; the showroom shows vehicle 0");
    }
}

// Vehicle 0 is owned by everyone, even with no profile or an empty list, so it is tested before
// the range. The cached flag comes next, and the profile is asked last, which also covers a
// vehicle gained since the flags were filled.
bool VehicleSelection::IsOwned(int i) const {
    if (i == 0) return true;
    if (i < 0 || i >= vehicleCount()) return false;
    if (std::size_t(i) < vehiclesUnlocked.size() && vehiclesUnlocked[std::size_t(i)]) return true;
    DatabaseManager* profile = DatabaseManager::instance.get();
    return profile && profile->GetVehicle(i) != 0;
}

void VehicleSelection::OnEnable() {
    // The camera distance is set at the first opening and afterwards by Next and Previous;
    // reopening the showroom leaves it as it is.
    if (!shownBefore_) {
        shownBefore_ = true;
        SetCameraDistance();
    }
    ShowBalance();
    ShowModel(currentVehicle, true);
    DatabaseManager* profile = DatabaseManager::instance.get();
    if (!profile) Log::Error("VehicleSelection: no profile; only vehicle 0 reads as owned");
    // The flags are rebuilt from the profile at each opening, so the cache cannot keep an answer
    // the profile no longer gives. Without a profile they all become false.
    for (std::size_t i = 0; i < vehiclesUnlocked.size(); ++i) {
        vehiclesUnlocked[i] = profile && profile->GetVehicle(int(i)) != 0;
    }
    // Has to follow the loop, which clears this flag when the profile holds no entry for vehicle
    // 0.
    if (!vehiclesUnlocked.empty()) vehiclesUnlocked[0] = true;
    // A vehicle won while away (a daily prize) must not stay on sale.
    ShowOwnership();
    if (Behaviour* turn = turntableTurn.get()) turn->SetEnabled(true);
}

void VehicleSelection::OnDisable() {
    if (Behaviour* turn = turntableTurn.get()) turn->SetEnabled(false);
}

// Reads currentVehicle afresh each frame, so changing the index is enough to send the bars to new
// values. A missing entry eases the bar to 0.
void VehicleSelection::Update() {
    Ease(raceFillBar, At(race, currentVehicle, 0.0f));
    Ease(brakeFillBar, At(brake, currentVehicle, 0.0f));
    Ease(handlingFillBar, At(handling, currentVehicle, 0.0f));
}

void VehicleSelection::Next() {
    MenuPanels::Click();
    // The click sounds even at the end of the list, but the index stays within range.
    if (currentVehicle >= vehicleCount() - 1) return;
    // The old model is hidden while currentVehicle still points at it; moving the index first
    // would leave it visible beside the new one.
    ShowModel(currentVehicle, false);
    ++currentVehicle;
    ShowModel(currentVehicle, true);
    // Hidden on arriving at the last vehicle: with three vehicles, stepping from 1 to 2 hides it.
    // The previous button can be shown without a test, because a step forward always leaves a
    // vehicle behind.
    Show(nextButton, currentVehicle != vehicleCount() - 1, "nextButton");
    Show(prevButton, true, "prevButton");
    ShowOwnership();
    SetCameraDistance();
}

void VehicleSelection::Previous() {
    MenuPanels::Click();
    if (currentVehicle <= 0) return;
    ShowModel(currentVehicle, false);
    --currentVehicle;
    ShowModel(currentVehicle, true);
    Show(prevButton, currentVehicle != 0, "prevButton");
    Show(nextButton, true, "nextButton");
    ShowOwnership();
    SetCameraDistance();
}

void VehicleSelection::BuyVehicle() {
    MenuPanels::Click();
    DatabaseManager* profile = DatabaseManager::instance.get();
    if (!profile) {
        Log::Error("VehicleSelection: no profile; vehicle ", currentVehicle, " cannot be bought");
        return;
    }
    // Guards against paying twice when the buy button is still showing for a vehicle that has
    // since become owned; refreshing the buttons then takes it off sale.
    if (IsOwned(currentVehicle)) {
        Log::Warning("VehicleSelection: vehicle ", currentVehicle, " is already owned; nothing to pay");
        ShowOwnership();
        return;
    }
    const int price = At(prices, currentVehicle, 0);
    // A balance equal to the price is enough. Nothing has been changed yet, so the refusal leaves
    // the profile and flags untouched.
    if (profile->GetCoins() < price) {
        Show(notEnoughCashPanel, true, "notEnoughCashPanel");
        return;
    }
    // The flag and the profile are set together so that IsOwned and the next OnEnable agree.
    if (std::size_t(currentVehicle) < vehiclesUnlocked.size()) vehiclesUnlocked[std::size_t(currentVehicle)] = true;
    profile->SetVehicle(currentVehicle);
    profile->SubtractCoins(price);
    ShowBalance();
    Show(buyButton, false, "buyButton");
    Show(selectButton, true, "selectButton");
    PlayPurchase();
    // The achievement is offered unless it was already claimed, so buying this vehicle cannot
    // reopen a claimed reward.
    if (currentVehicle == achievementVehicle &&
        profile->GetGenericInt(AchievementsManager::ClaimedKey(vehicleAchievement)) == 0) {
        profile->SetGenericInt(AchievementsManager::AvailableKey(vehicleAchievement), 1);
    }
    // The balance is read again after the payment: 5000 coins and a price of 3000 report 2000.
    AnalyticsEvents::PurchaseItem(VehicleName(currentVehicle), price, profile->GetCoins());
}

void VehicleSelection::Continue() {
    // Only reachable through the select button, which an unowned vehicle does not show.
    if (!IsOwned(currentVehicle)) {
        Log::Warning("VehicleSelection: vehicle ", currentVehicle, " is not owned; buy it first");
        return;
    }
    // Once a drive has begun loading, further presses do nothing; a second press would start
    // another load of the same scene.
    if (loading_) return;
    DatabaseManager* profile = DatabaseManager::instance.get();
    if (!profile) {
        Log::Error("VehicleSelection: no profile; the choice of vehicle ", currentVehicle, " cannot be stored");
        return;
    }
    // Stored before the mode is looked at, so the level selection and the direct drive both find
    // the new choice.
    profile->SetCurrentVehicle(currentVehicle);
    // Mode 1 goes on to the level selection; any other value loads the "game" scene straight away.
    if (profile->GetCurrentMode() == 1) {
        gameObject()->SetActive(false);
        Show(levelSelectionPanel, true, "levelSelectionPanel");
        MenuPanels::Click();
        return;
    }
    Show(loadingPanel, true, "loadingPanel");
    loading_ = true;
    StartCoroutine(MenuPanels::LoadSceneWithBar("game", loadingSlider));
}

void VehicleSelection::OpenStore() {
    Show(storePanel, true, "storePanel");
    MenuPanels::Click();
}

void VehicleSelection::Back() {
    gameObject()->SetActive(false);
    Show(modeSelectionPanel, true, "modeSelectionPanel");
    MenuPanels::Click();
}

void VehicleSelection::CloseNotEnoughCashPanel() { Show(notEnoughCashPanel, false, "notEnoughCashPanel"); }

void VehicleSelection::ShowModel(int i, bool shown) {
    // An index outside the list and an empty reference both give null here. Hiding a missing model
    // is silent; showing one is logged.
    GameObject* model = At(vehicles, i, Ref<GameObject>()).get();
    if (!model) {
        if (shown) Log::Warning("VehicleSelection: vehicle ", i, " has no model");
        return;
    }
    model->SetActive(shown);
    if (!shown) return;
    model->transform()->SetPosition(activePos);
    if (Text* label = nameText.get()) label->SetText(model->name());
}

void VehicleSelection::ShowOwnership() {
    const bool owned = IsOwned(currentVehicle);
    Show(selectButton, owned, "selectButton");
    Show(buyButton, !owned, "buyButton");
    // The price text is written just for a vehicle on sale; for an owned one it keeps its last
    // value.
    if (!owned) {
        if (Text* label = priceText.get()) label->SetText(std::to_string(At(prices, currentVehicle, 0)));
    }
}

void VehicleSelection::SetCameraDistance() {
    // A vehicle without a configured distance gets the camera's own average distance.
    if (CameraRotate* camera = cameraRotate.get()) camera->desiredDistance = At(desiredDistance, currentVehicle, camera->averageDistance);
    else Log::Warning("VehicleSelection: cameraRotate is not set; the camera distance stays");
}

void VehicleSelection::ShowBalance() {
    DatabaseManager* profile = DatabaseManager::instance.get();
    Text* label = coinsText.get();
    // Returns without logging, leaving the label's text as it was.
    if (!profile || !label) return;
    int coins = profile->GetCoins();
    if (coins < 0) {
        // A broken save; the label shows what can be spent, the stored value is left for the player's
        // next earnings to repair.
        Log::Error("VehicleSelection: the stored balance ", coins, " is negative; shown as 0");
        coins = 0;
    }
    label->SetText(std::to_string(coins));
}

// Falls back to the index when there is no model, so vehicle 4 is reported as "Vehicle4".
std::string VehicleSelection::VehicleName(int i) const {
    GameObject* model = At(vehicles, i, Ref<GameObject>()).get();
    return model ? std::string(model->name()) : "Vehicle" + std::to_string(i);
}

void VehicleSelection::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("selectButton", selectButton);
    visitor.Field("buyButton", buyButton);
    visitor.Field("modeSelectionPanel", modeSelectionPanel);
    visitor.Field("levelSelectionPanel", levelSelectionPanel);
    visitor.Field("notEnoughCashPanel", notEnoughCashPanel);
    visitor.Field("storePanel", storePanel);
    visitor.Field("nextButton", nextButton);
    visitor.Field("prevButton", prevButton);
    visitor.Field("raceFillBar", raceFillBar);
    visitor.Field("brakeFillBar", brakeFillBar);
    visitor.Field("handlingFillBar", handlingFillBar);
    visitor.Field("priceText", priceText);
    visitor.Field("coinsText", coinsText);
    visitor.Field("currentVehicle", currentVehicle);
    visitor.Field("vehiclesUnlocked", vehiclesUnlocked);
    visitor.Field("prices", prices);
    visitor.Field("race", race);
    visitor.Field("brake", brake);
    visitor.Field("handling", handling);
    visitor.Field("desiredDistance", desiredDistance);
    visitor.Field("cameraRotate", cameraRotate);
    visitor.Field("turntableTurn", turntableTurn);
    visitor.Field("activePos", activePos);
    visitor.Field("vehicles", vehicles);
    visitor.Field("loadingPanel", loadingPanel);
    visitor.Field("loadingSlider", loadingSlider);
    visitor.Field("nameText", nameText);
}

} // namespace rs
