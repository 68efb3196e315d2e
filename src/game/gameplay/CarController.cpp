#include "game/gameplay/CarController.h"

#include <cmath>
#include <memory>

#include "game/audio/SoundManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelInfo.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/media/Animator.h"
#include "platform/media/Material.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"

namespace rs {

namespace {

constexpr const char* colorProperty = "_Color";

// Takes the overlay's colour, makes it fully transparent and writes it back: a fresh vehicle
// is clean and dry.
Color ClearOverlay(Material* material, const char* field) {
    if (!material) {
        Log::Warning("CarController: GameManager.", field, " is not set; that overlay stays off");
        return Color::clear();
    }
    Color c = material->GetColor(colorProperty);
    c.a = 0.0f;
    material->SetColor(colorProperty, c);
    return c;
}

// Float steps of 0.005 land a hair under 1 after 200 of them; counting that as full keeps the
// bars and overlays to the frame counts they are tuned for (200 frames of fuel, 50 of parking).
float StepUp(float value, float step) {
    const float next = value + step;
    return std::fabs(next - 1.0f) < 1e-4f ? 1.0f : next;
}

// The bar sits in a container that is shown only while the car stands on the spot; it starts
// empty either way.
void ShowParkingBar(Image& bar, bool shown) {
    bar.SetFillAmount(0.0f);
    Transform* holder = bar.transform()->parent();
    (holder ? holder->gameObject() : bar.gameObject())->SetActive(shown);
}

void ShowPickup(Collider& pickup) {
    pickup.gameObject()->SetActive(false);
    if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlayOneShotClip(sounds->coinPickClip);
}

} // namespace

GameManager* CarController::Manager(const char* forWhat) {
    GameManager* manager = GameManager::instance;
    if (!manager) Log::Warning("CarController: no GameManager, ", forWhat, " skipped");
    return manager;
}

void CarController::SetFill(Image* image, float amount) {
    if (image) image->SetFillAmount(amount);
}

void CarController::Awake() {
    GameManager* manager = Manager("clearing the dirt and soap overlays");
    if (!manager) return;
    dirtColor = ClearOverlay(manager->dirtMat.get(), "dirtMat");
    soapColor = ClearOverlay(manager->soapMat.get(), "soapMat");
}

void CarController::Update() {
    if (!isDirt && !isSoap) return;
    GameManager* manager = GameManager::instance;
    if (isDirt) {
        if (dirtColor.a < 1.0f) {
            dirtColor.a = StepUp(dirtColor.a, dirtStep);
        } else {
            isDirt = false;
            if (manager) manager->SetInfoText("Take vehicle to service station");
        }
        if (manager && manager->dirtMat) manager->dirtMat->SetColor(colorProperty, dirtColor);
        return;
    }
    if (soapColor.a < 1.0f) {
        soapColor.a = StepUp(soapColor.a, soapStep);
    } else {
        isSoap = false;
    }
    if (manager && manager->soapMat) manager->soapMat->SetColor(colorProperty, soapColor);
}

void CarController::OnTriggerEnter(Collider& other) {
    if (other.CompareTag(Coin)) {
        ShowPickup(other);
        if (GameManager* manager = Manager("a coin pickup")) manager->CoinPick();
    } else if (other.CompareTag(Dirt)) {
        isDirt = true;
    } else if (other.CompareTag(Gift)) {
        ShowPickup(other);
        if (GameManager* manager = Manager("a gift pickup")) manager->GiftPick();
    } else if (other.CompareTag(ParkingPoint)) {
        StartParking(other);
    } else if (other.CompareTag(TicketTrigger)) {
        if (GameManager* manager = Manager("a ticket machine")) manager->TicketSystem(*other.transform());
    }
}

void CarController::OnTriggerExit(Collider& other) {
    if (other.CompareTag(ParkingPoint)) {
        StopParking();
    } else if (other.CompareTag(Dirt)) {
        isDirt = false;
    }
}

void CarController::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag(Vehicle) || !canCollide) return;
    canCollide = false;
    Invoke<&CarController::EnableCarHit>(hitCooldown);
    if (GameManager* manager = Manager("a vehicle hit")) manager->CarHit();
}

void CarController::EnableCarHit() { canCollide = true; }

void CarController::StartParking(Collider& spot) {
    GameManager* manager = Manager("the parking bar");
    if (!manager) return;
    Image* bar = manager->parkingFillImage.get();
    if (!bar) {
        Log::Warning("CarController: GameManager.parkingFillImage is not set; parking without a bar");
    } else {
        ShowParkingBar(*bar, true);
    }
    // A second spot volume entered before leaving the first would otherwise run two sequences
    // side by side, filling twice as fast and dispatching twice.
    StopCoroutine(parkingRoutine_);
    parkingRoutine_ = StartCoroutine(Parking(Ref<Collider>(&spot)));
}

void CarController::StopParking() {
    StopCoroutine(parkingRoutine_);
    GameManager* manager = GameManager::instance;
    Image* bar = manager ? manager->parkingFillImage.get() : nullptr;
    if (bar) ShowParkingBar(*bar, false);
}

bool CarController::StandsOn(const Collider* spot) const {
    // The spot's volume is small and sits at the bay's centre; the car counts as parked once
    // its own middle is inside it and it has all but stopped, not while its bumper brushes it.
    const auto* box = dynamic_cast<const BoxCollider*>(spot);
    if (!box) return true;
    const Vector3 local = spot->transform()->InverseTransformPoint(transform()->position()) - box->center;
    if (std::fabs(local.x) > box->size.x * 0.5f || std::fabs(local.z) > box->size.z * 0.5f) return false;
    const Rigidbody* body = GetComponent<Rigidbody>();
    return !body || body->isKinematic() || body->velocity().magnitude() < standingSpeed;
}

Routine CarController::Parking(Ref<Collider> spot) {
    // Counted here and mirrored on the bar, so a level without a bar can still be finished.
    float fill = 0.0f;
    while (fill < parkingFull) {
        co_await waitFrame;
        if (!StandsOn(spot.get())) continue;
        fill = StepUp(fill, parkingStep);
        GameManager* manager = GameManager::instance;
        SetFill(manager ? manager->parkingFillImage.get() : nullptr, fill);
    }
    DispatchFullBar();
}

void CarController::DispatchFullBar() {
    GameManager* manager = Manager("the parking dispatch");
    if (!manager) return;
    LevelInfo* level = manager->levelInfo.get();
    if (!level) {
        // Free mode has no level and so no job to hand over.
        Log::Info("CarController: parking bar full without a level, nothing to dispatch");
        return;
    }
    if (manager->isGameOver) {
        // The level was already lost (or won): starting a station now would run it under the
        // outcome panel.
        Log::Info("CarController: parking bar full after the level ended, nothing to dispatch");
        return;
    }
    switch (level->levelType) {
    case LevelType::Park:
        manager->SimpleParking();
        StartCoroutine(ParkLevelEnd());
        return;
    case LevelType::Wash: manager->DirtParking(); return;
    case LevelType::Repair: manager->RepairParking(); return;
    case LevelType::Service: return;
    case LevelType::Fuel:
        manager->FuelParking();
        StartCoroutine(Fuelling());
        return;
    case LevelType::Tyre: manager->TyreParking(); return;
    case LevelType::Makeover: manager->MakeoverParking(); return;
    }
    Log::Warning("CarController: level '", level->name(), "' has unknown levelType ", int(level->levelType),
                 ", nothing to dispatch");
}

// Started on its own rather than awaited by the parking sequence: the dispatch moves the
// vehicle off the spot, and leaving the spot stops the parking sequence.
Routine CarController::ParkLevelEnd() {
    co_await WaitForSeconds(1);
    co_await WaitForSeconds(1);
    co_await WaitForSeconds(1);
    if (GameManager* manager = Manager("the parking level's win")) manager->MissionComplete();
}

Routine CarController::Fuelling() {
    co_await waitFrame;
    co_await waitFrame;

    GameManager* manager = Manager("the fuelling");
    if (!manager) co_return;
    Animator* pump = nullptr;
    if (LevelInfo* level = manager->levelInfo.get()) {
        if (GameObject* spot = level->parkingPoint.get()) spot->SetActive(false);
        if (GameObject* worker = level->worker.get()) pump = worker->GetComponentInChildren<Animator>();
    }
    if (pump) {
        pump->SetBool("Fill", true);
    } else {
        Log::Warning("CarController: the fuel level has no worker animator; fuelling without it");
    }
    Image* bar = manager->fuelFillImage.get();
    if (bar) {
        bar->SetFillAmount(0.0f);
        bar->gameObject()->SetActive(true);
    } else {
        Log::Warning("CarController: GameManager.fuelFillImage is not set; fuelling without a bar");
    }

    Ref<Animator> pumpRef = pump;
    float fill = 0.0f;
    while (fill < 1.0f) {
        co_await waitFrame;
        fill = StepUp(fill, fuelStep);
        manager = GameManager::instance;
        SetFill(manager ? manager->fuelFillImage.get() : nullptr, fill);
    }

    if (Animator* still = pumpRef.get()) still->SetBool("Fill", false);
    co_await WaitForSeconds(1);
    if (GameManager* now = Manager("the fuel level's win")) now->MissionComplete();
}

void CarController::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    // waitFrame carries no state of its own, so there is nothing of it to inspect.
    visitor.ReadOnly("parking", isParking());
    visitor.Field("dirtColor", dirtColor);
    visitor.Field("soapColor", soapColor);
    visitor.Field("isDirt", isDirt);
    visitor.Field("isSoap", isSoap);
    visitor.Field("ParkingPoint", ParkingPoint);
    visitor.Field("Coin", Coin);
    visitor.Field("Gift", Gift);
    visitor.Field("Dirt", Dirt);
    visitor.Field("TicketTrigger", TicketTrigger);
    visitor.Field("Vehicle", Vehicle);
    visitor.Field("canCollide", canCollide);
}

} // namespace rs
