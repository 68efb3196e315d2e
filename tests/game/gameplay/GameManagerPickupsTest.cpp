/*
 * Calls the controller's pickup, hit, ticket and parking methods directly, without physics
 * contacts, and checks coins, panels, the camera and the car's body. Most effects have a delayed
 * second half, such as hiding an animation or releasing the car, so the tests look just before and
 * just after the expected moment. The ticket tests share a helper that adds a pay machine to a
 * level already started.
 */
#include "game/gameplay/ATMPay.h"
#include "game/gameplay/GameplayFixture.h"
#include "platform/physics/BoxCollider.h"

namespace rs::test {
namespace {

using Pickups = GameplayTest;

TEST_F(Pickups, CoinsUseTheAnimationSlotsAsARingAndHideEachAfterASecond) {
    // The fixture wires two animation slots, so the third coin is the first to reuse one. Each
    // coin is worth 100.
    StartLevel(1, 0, 0);
    gm->CoinPick();
    Seconds(0.5f);
    gm->CoinPick();
    Seconds(0.3f);
    gm->CoinPick();   // back to slot 0, still shown from the first coin
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(Prefs::GetInt("Coins"), 300) << "banked at the moment of pickup";
    EXPECT_EQ(gm->coinsTextGameplay->text(), "300");
    // Three pickups move the counter from 0 to 1, back to 0 and to 1 again.
    EXPECT_EQ(gm->coinsAnimCounter, 1);
    EXPECT_TRUE(Shown(gm->coinAnims[0]));
    EXPECT_TRUE(Shown(gm->coinAnims[1]));
    // The third coin does not restart the timer of slot 0, so the slot goes down 0.3 seconds after
    // that coin instead of a full second.
    Seconds(0.3f);   // 1.1 s after the first coin: its hide takes slot 0 down
    EXPECT_FALSE(Shown(gm->coinAnims[0]));
    EXPECT_TRUE(Shown(gm->coinAnims[1]));
    Seconds(0.5f);
    EXPECT_FALSE(Shown(gm->coinAnims[1]));
}

TEST_F(Pickups, AGiftPaysAThousandAndItsAnimationGoesAfterOnePointSevenSeconds) {
    StartLevel(1, 0, 5);
    gm->GiftPick();
    EXPECT_EQ(Coins(), 1005);
    EXPECT_TRUE(gm->coinsPS->isEmitting());
    EXPECT_TRUE(Shown(gm->coinsGiftAnim));
    Seconds(1.6f);
    EXPECT_TRUE(Shown(gm->coinsGiftAnim));
    // The two checks fall at 1.6 and 1.8 seconds, either side of the 1.7 second hide.
    Seconds(0.2f);
    EXPECT_FALSE(Shown(gm->coinsGiftAnim));
}

TEST_F(Pickups, TheSecondHitFailsTheLevelAndLaterHitsOnlyCount) {
    StartLevel(1, 0);
    auto* shake = gm->followCamera->gameObject()->GetComponent<CameraShake>();
    gm->CarHit();
    EXPECT_EQ(gm->hitText->text(), "1 / 2");
    EXPECT_TRUE(shake->shaking());
    EXPECT_FALSE(gm->isGameOver);
    EXPECT_EQ(Recorder::Peek("haptics").size(), 1u);
    gm->CarHit();
    EXPECT_EQ(gm->hitText->text(), "2 / 2");
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_EQ(Events("level_fail").at(0)["params"]["reason"], "crash");
    // The counter goes on past the limit, but the level is already over, so no second failure is
    // reported.
    gm->CarHit();
    EXPECT_EQ(gm->hitText->text(), "3 / 2");
    EXPECT_EQ(Events("level_fail").size(), 1u);
}

class Tickets : public GameplayTest {
protected:
    Transform* trigger = nullptr;
    Transform* pose = nullptr;

    // Starts the level first and then builds the machine in its own scope, so the ATMPay fields
    // are wired before the scope ends. The trigger is a child of the object that carries ATMPay,
    // and tests pass its transform to TicketSystem in place of a real collision.
    void DriveIntoMachine(int coins) {
        StartLevel(1, 0, coins);
        BuildScope build;
        GameObject* machine = GameObject::Create("TicketMachine");
        auto* atm = machine->AddComponent<ATMPay>();
        pose = GameObject::Create("CamPos")->transform();
        pose->SetPosition(Vector3(4, 3, 2));
        atm->cameraPos = pose;
        atm->animator = machine->AddComponent<Animator>();
        atm->animator->SetEnabled(false);
        GameObject* t = GameObject::Create("TicketTrigger", machine->transform());
        t->AddComponent<BoxCollider>()->isTrigger = true;
        trigger = t->transform();
    }
};

TEST_F(Tickets, TheMachineFreezesTheCarFliesTheCameraInAndChargesOnce) {
    // A ticket costs 100, so 101 leaves exactly one coin and shows that the charge is taken once.
    DriveIntoMachine(101);
    gm->TicketSystem(*trigger);
    // With its collider off, the same trigger cannot start the sequence again.
    EXPECT_FALSE(trigger->gameObject()->GetComponent<Collider>()->enabled());
    EXPECT_TRUE(Body()->isKinematic());
    EXPECT_FALSE(gm->followCamera->enabled());
    Frames(52);
    EXPECT_LT(Vector3::Distance(gm->followCamera->transform()->position(), pose->position()), 1e-3f);
    EXPECT_TRUE(Shown(gm->payButton));

    gm->PayTicket();
    EXPECT_EQ(Coins(), 1);
    EXPECT_FALSE(Shown(gm->payButton));
    EXPECT_TRUE(Shown(gm->coinCutAnim));
    // The car and the follow camera are handed back after a delay of about a second, not at the
    // moment of payment.
    Seconds(1.1f);
    EXPECT_TRUE(gm->parkingAnim->enabled());
    EXPECT_FALSE(Body()->isKinematic());
    EXPECT_TRUE(gm->followCamera->enabled());
    EXPECT_FALSE(Shown(gm->coinCutAnim));
}

TEST_F(Tickets, AHundredCoinsIsNotEnoughAndThePanelClosesOnlyAfterThreeSeconds) {
    // Exactly the price is refused; the test above shows that one coin more is accepted.
    DriveIntoMachine(100);
    gm->TicketSystem(*trigger);
    Frames(52);
    gm->PayTicket();
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(Shown(gm->notEnoughCoinsPanel));
    EXPECT_FALSE(Shown(gm->crossButtonNotEnough));
    EXPECT_TRUE(Shown(gm->payButton)) << "the player may pay later";
    // A refused payment leaves the car frozen at the machine, so the ticket is still to be paid.
    EXPECT_TRUE(Body()->isKinematic());
    Seconds(2.9f);
    EXPECT_FALSE(Shown(gm->crossButtonNotEnough));
    Seconds(0.2f);
    EXPECT_TRUE(Shown(gm->crossButtonNotEnough));
    gm->CloseNotEnoughCoinsPanel();
    EXPECT_FALSE(Shown(gm->notEnoughCoinsPanel));
}

TEST_F(Pickups, ParkingTakesTheCarToItsEndPoseAndStopsTheClock) {
    // Must be set before StartLevel, which copies it into the vehicle template. A scale other than
    // 1.35 proves that parking sets the size itself.
    vehicleScale = 0.8f;
    StartLevel(1, 4);
    gm->StartGame();
    gm->SimpleParking();
    EXPECT_FALSE(gm->followCamera->enabled());
    EXPECT_EQ(gm->followCamera->transform()->position(), Vector3(0, 10, 40));
    EXPECT_EQ(gm->vehicleTransform->localScale(), Vector3(1.35f, 1.35f, 1.35f));
    // Level 4 has its end pose at x = 4.
    EXPECT_EQ(gm->vehicleTransform->position(), Vector3(4, 0, 50));
    EXPECT_TRUE(Body()->isKinematic());
    EXPECT_FALSE(Shown(gm->gameplayPanel));
    const int left = gm->timeLeft;
    Seconds(3);
    EXPECT_EQ(gm->timeLeft, left);
}

TEST_F(Pickups, AnInfoMessageIsHiddenThreeSecondsAfterEachCall) {
    StartLevel(1, 0);
    gm->SetInfoText("first");
    Seconds(2);
    gm->SetInfoText("second");
    EXPECT_EQ(gm->infoText->text(), "second");
    Seconds(1.1f);
    // Only 1.1 seconds after the second message: the hide queued by the first call is not
    // cancelled, so it cuts the second one short.
    EXPECT_FALSE(ParentShown(gm->infoText)) << "the first call's hide";
}

} // namespace
} // namespace rs::test
