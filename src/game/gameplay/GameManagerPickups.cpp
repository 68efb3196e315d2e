/*
 * Handles what the car meets on the road: coins, gifts, crashes and ticket machines. Pickups pay
 * the profile first and then play an effect that is hidden again after a delay. A ticket machine
 * runs as a chain: TicketSystem freezes the car and finds the machine's parts, TicketSequence
 * flies the camera there and shows the pay button, PayTicket charges, and AfterTicketPaid gives
 * control back. The links share camPos and parkingAnim, which belong to the machine met last.
 */
#include "game/audio/SoundManager.h"
#include "game/gameplay/ATMPay.h"
#include "game/gameplay/GameManager.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/Mathf.h"
#include "platform/core/Log.h"
#include "platform/kits/CameraShake.h"
#include "platform/kits/FollowCamera.h"
#include "platform/kits/Haptics.h"
#include "platform/media/Animator.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

namespace {

constexpr int coinValue = 100;
constexpr int giftValue = 1000;
constexpr int ticketPrice = 100;

} // namespace

// Pays the coin even when there is no animation to show, then takes the animation slots in turn:
// with three slots the order is 0, 1, 2, 0. An empty slot is reported and still passed over.
void GameManager::CoinPick() {
    if (DatabaseManager* profile = Profile("coin pickup")) profile->AddCoins(coinValue);
    ShowBalance();
    if (coinAnims.empty()) return;
    // The counter is brought back into range before use, since an index outside the list would
    // read past its end.
    if (coinsAnimCounter < 0 || std::size_t(coinsAnimCounter) >= coinAnims.size()) coinsAnimCounter = 0;
    Ref<GameObject> slot = coinAnims[std::size_t(coinsAnimCounter)];
    if (slot) {
        slot->SetActive(true);
        StartCoroutine(HideCoinAnim(slot));
    } else {
        Log::Warning("GameManager: coinAnims slot ", coinsAnimCounter, " is not set");
    }
    coinsAnimCounter = (coinsAnimCounter + 1) % int(coinAnims.size());
}

Routine GameManager::HideCoinAnim(Ref<GameObject> slot) {
    co_await waitOneSecond;
    // Checked again because the object may have been destroyed during the wait.
    if (slot) slot->SetActive(false);
}

void GameManager::GiftPick() {
    if (DatabaseManager* profile = Profile("gift pickup")) profile->AddCoins(giftValue);
    ShowBalance();
    if (coinsPS) coinsPS->Play();
    else Log::Warning("GameManager: coinsPS is not set");
    Show(coinsGiftAnim, true, "coinsGiftAnim");
    Invoke<&GameManager::DisableCoinsGiftAnim>(1.7f);
}

void GameManager::DisableCoinsGiftAnim() { Show(coinsGiftAnim, false, "coinsGiftAnim"); }

void GameManager::CarHit() {
    CameraShake* shake = followCamera ? followCamera->gameObject()->GetComponent<CameraShake>() : nullptr;
    // The follow camera's own shaker is preferred; a search of the scene is the fallback.
    if (!shake) shake = FindObjectOfType<CameraShake>();
    if (shake) shake->Shake(1.0f);
    else Log::Warning("GameManager: no CameraShake to shake on a hit");
    Haptics::HeavyImpact();
    // Saturates rather than wrapping, so the count can never turn negative and slip below the
    // limit.
    hitCounter = Mathf::SaturatingAdd(hitCounter, 1);
    SetText(hitText, std::to_string(hitCounter) + " / 2", "hitText");
    // The second hit ends the mission. Later hits get here too, but MissionFail ignores them while
    // the game is over.
    if (hitCounter >= 2) MissionFail(0);
}

void GameManager::TicketSystem(Transform& ticketTrigger) {
    GameObject* machine = ticketTrigger.gameObject();
    // Turned off first, so the same machine cannot start the sequence twice.
    if (auto* collider = machine->GetComponent<Collider>()) collider->SetEnabled(false);
    else Log::Warning("GameManager: ticket trigger '", machine->name(), "' has no collider to disable");
    FreezeVehicle(true);
    // The follow camera must stop steering, or it would pull against the flight in TicketSequence.
    if (followCamera) followCamera->SetEnabled(false);
    else Log::Warning("GameManager: followCamera is not set");

    ATMPay* atm = machine->GetComponent<ATMPay>();
    // The trigger may be a child of the machine, so the parents are searched when it has no ATMPay
    // itself.
    if (!atm) atm = machine->GetComponentInParent<ATMPay>();
    if (atm) {
        camPos = atm->cameraPos;
        parkingAnim = atm->animator;
    } else {
        Log::Error("GameManager: ticket trigger '", machine->name(), "' has no ATMPay");
        // Cleared so that the pose and animator of an earlier machine are not used for this one.
        camPos = nullptr;
        parkingAnim = nullptr;
    }
    StartCoroutine(TicketSequence());
}

Routine GameManager::TicketSequence() {
    if (followCamera && camPos) {
        // Each step blends from where the camera already is, so the flight eases out; the last
        // step (s = 1) lands exactly on the pose. Counted in whole steps so rounding cannot drop it.
        for (int i = 0; i <= 50; ++i) {
            // Tested on each pass, as either object may disappear while the coroutine waits for
            // the next frame.
            if (!followCamera || !camPos) break;
            // A share of the distance still left, not of the whole: from 10 units away, 0.02
            // leaves 9.8 and then 0.04 leaves 9.408.
            const float s = float(i) * 0.02f;
            Transform* cam = followCamera->transform();
            cam->SetPositionAndRotation(Vector3::Lerp(cam->position(), camPos->position(), s),
                                        Quaternion::Slerp(cam->rotation(), camPos->rotation(), s));
            co_await NextFrame{};
        }
    } else {
        Log::Warning("GameManager: no camera pose for the ticket machine; the camera stays");
    }
    // Shown even when the camera could not move; the car is frozen until the ticket is paid, so
    // the player needs the button either way.
    Show(payButton, true, "payButton");
}

void GameManager::PayTicket() {
    if (Balance() > ticketPrice) {
        // Hidden before the charge, so a second press cannot pay twice.
        Show(payButton, false, "payButton");
        PlayClip(&SoundManager::coinsBlastClip);
        if (DatabaseManager* profile = Profile("ticket payment")) profile->SubtractCoins(ticketPrice);
        ShowBalance();
        Show(coinCutAnim, true, "coinCutAnim");
        StartCoroutine(AfterTicketPaid());
    } else {
        Show(notEnoughCoinsPanel, true, "notEnoughCoinsPanel");
        // The close button appears only after three seconds. The pay button stays visible, so the
        // player can try again once the panel is closed.
        Show(crossButtonNotEnough, false, "crossButtonNotEnough");
        Invoke<&GameManager::EnableCrossButtonNotEnough>(3.0f);
    }
}

// Holds the car for one more second, then enables the machine's animator and returns the car and
// the camera in the same step. The car is released even if there is no animator.
Routine GameManager::AfterTicketPaid() {
    co_await waitOneSecond;
    if (parkingAnim) parkingAnim->SetEnabled(true);
    else Log::Warning("GameManager: the ticket machine has no gate animator");
    FreezeVehicle(false);
    if (followCamera) followCamera->SetEnabled(true);
    Show(coinCutAnim, false, "coinCutAnim");
}

void GameManager::EnableCrossButtonNotEnough() { Show(crossButtonNotEnough, true, "crossButtonNotEnough"); }

void GameManager::CloseNotEnoughCoinsPanel() { Show(notEnoughCoinsPanel, false, "notEnoughCoinsPanel"); }

} // namespace rs
