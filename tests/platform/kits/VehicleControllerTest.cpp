/*
 * Runs a car on a flat simulated road and checks how it accelerates, steers, brakes, takes kerbs
 * and reports impacts. Car builds the vehicle and Drive sets one command and steps physics for a
 * given time, after which the test reads speed, position and tilt. The car starts slightly above
 * the road, so every test first spends a second without throttle to let it settle. A command stays
 * on the vehicle until it is replaced, so coasting needs its own Drive with zero throttle.
 */
#include <cmath>

#include "platform/kits/MeshDamage.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/MeshBuilder.h"
#include "platform/media/MeshFilter.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsTestSupport.h"

namespace rs::test {
namespace {

class VehicleTest : public PhysicsTest {
protected:
    // The box is 1 high and centred at -0.5, so the road surface lies at y = 0 and heights can be
    // read straight off positions.
    VehicleTest() { Box("Road", Vector3(0, -0.5f, 0), Vector3(400, 1, 400)); }

    // A car the way content builds one: body, chassis box riding above the kerb line, wheel
    // models hanging where the wheels rest.
    VehicleController* Car(const Vector3& at = Vector3::zero(), bool models = true) {
        // The scope stays open until the return, so the collider and the wheel slots are filled in
        // before it closes.
        BuildScope build;
        auto* car = GameObject::Create("Car");
        car->SetTag("Player");
        car->transform()->SetPosition(at + Vector3(0, 0.2f, 0));
        car->AddComponent<Rigidbody>();
        auto* box = car->AddComponent<BoxCollider>();
        // Centre 0.75 and height 0.7 put the underside 0.4 above the car's origin, clear of the
        // 0.15 kerbs, so the wheels have to carry the car over them.
        box->center = Vector3(0, 0.75f, 0);
        box->size = Vector3(1.8f, 0.7f, 4.2f);
        auto* vc = car->AddComponent<VehicleController>();
        if (models) {
            const char* names[] = {"FL", "FR", "RL", "RR"};
            Ref<GameObject>* slots[] = {&vc->frontLeft, &vc->frontRight, &vc->rearLeft, &vc->rearRight};
            for (int i = 0; i < 4; ++i) {
                auto* w = GameObject::Create(names[i], car->transform());
                // Odd indices go right and the first two go front, which must match the order of
                // both arrays above: index 1 is FR at (0.8, 0.15, 1.3).
                w->transform()->SetLocalPosition(Vector3(i % 2 ? 0.8f : -0.8f, 0.15f, i < 2 ? 1.3f : -1.3f));
                *slots[i] = w;
            }
        }
        return vc;
    }
    // Rounds to the nearest whole step, because the float division can land just under an integer
    // and truncation would then lose a step.
    void Drive(VehicleController* vc, float seconds, float throttle, float brake = 0, float steer = 0) {
        vc->command = DriverCommand{throttle, brake, steer, false, false};
        Steps(int(std::lround(seconds / Time::fixedDeltaTime())));
    }
    // Cosine of the tilt: 1 is level, 0 is on its side. The limits used below, 0.99, 0.97 and 0.9,
    // allow about 8, 14 and 26 degrees.
    static float Uprightness(VehicleController* vc) { return Vector3::Dot(vc->transform()->up(), Vector3::up()); }
};

TEST_F(VehicleTest, SettlesOnItsWheelsAndAccelerates) {
    VehicleController* vc = Car();
    Drive(vc, 1.0f, 0);
    EXPECT_EQ(vc->wheelsOnGround(), 4);
    EXPECT_LT(vc->speedKmh(), 0.5f);
    const float restY = vc->transform()->position().y;
    EXPECT_GT(restY, 0.0f);
    Drive(vc, 4.0f, 1);
    EXPECT_GT(vc->speedKmh(), 50.0f);
    EXPECT_LT(vc->speedKmh(), vc->spec.topSpeedKmh);
    EXPECT_GT(vc->transform()->position().z, 20.0f);
    EXPECT_NEAR(vc->transform()->position().x, 0.0f, 0.5f);
    EXPECT_GT(Uprightness(vc), 0.99f);
    // Wheel models hang at the wheel centres, one radius above the road, and have spun.
    EXPECT_NEAR(vc->frontLeft->transform()->position().y, vc->spec.wheelRadius, 0.05f);
    // Compared with the car's own up, so body tilt cancels out and only the wheel's turn relative
    // to the body counts.
    EXPECT_LT(Vector3::Dot(vc->frontLeft->transform()->up(), vc->transform()->up()), 0.99f);
}

TEST_F(VehicleTest, SteersTheWayTheCommandSays) {
    // Each side gets its own car at x = -50 or 50. Multiplying by steer flips the left-hand
    // results, so one set of positive limits serves both directions.
    for (float steer : {-1.0f, 1.0f}) {
        SCOPED_TRACE(steer);
        VehicleController* vc = Car(Vector3(steer * 50, 0, 0));
        Drive(vc, 1.0f, 0);
        Drive(vc, 2.0f, 0.6f);
        Drive(vc, 2.0f, 0.4f, 0, steer);
        const Vector3 fwd = vc->transform()->forward();
        EXPECT_GT(fwd.x * steer, 0.4f);   // negative steer heads left (toward -X)
        EXPECT_GT((vc->transform()->position().x - steer * 50) * steer, 2.0f);
        EXPECT_GT(Uprightness(vc), 0.97f);
        Destroy(vc->gameObject());
        Steps(1);
    }
}

TEST_F(VehicleTest, BrakesToAStandHoldsAndReverses) {
    VehicleController* vc = Car();
    Drive(vc, 1.0f, 0);
    Drive(vc, 3.0f, 1);
    const float speed = vc->speedKmh();
    ASSERT_GT(speed, 40.0f);
    const float brakeAt = vc->transform()->position().z;
    Drive(vc, 4.0f, 0, 1);
    // Braked and, once at a stand, reversing, so it never rolled on past the stopping distance.
    const float v = speed / 3.6f;
    // Stopping distance v * v / (2 * a) at a modest 5 m/s2: from 40 km/h, about 11.1 m/s, that is
    // roughly 12.3 m.
    EXPECT_LT(vc->transform()->position().z - brakeAt, v * v / (2 * 5.0f));
    // The brake is still held at this point; past standstill the same pedal drives the car
    // backwards, and forwardSpeed turns negative.
    EXPECT_TRUE(vc->reversing());
    EXPECT_LT(vc->forwardSpeed(), -1.0f);
    // Let go: it rolls to rest and stays there.
    Drive(vc, 6.0f, 0);
    const float parkedZ = vc->transform()->position().z;
    EXPECT_LT(vc->speedKmh(), 0.5f);
    Drive(vc, 3.0f, 0);
    EXPECT_NEAR(vc->transform()->position().z, parkedZ, 0.02f);
}

TEST_F(VehicleTest, StaysOnItsWheelsOverAKerbAtSpeed) {
    // A 0.15 m kerb across the road at an angle, so the wheels of one side climb first.
    GameObject* kerb = Box("Kerb", Vector3(0, 0.075f, 40), Vector3(30, 0.15f, 0.4f));
    kerb->transform()->SetRotation(Quaternion::Euler(0, 25, 0));
    // This one lies square across the road, so the left and right wheels meet it together.
    Box("KerbBack", Vector3(0, 0.075f, 70), Vector3(30, 0.15f, 0.4f));
    VehicleController* vc = Car();
    Drive(vc, 1.0f, 0);
    float worst = 1;
    vc->command = DriverCommand{1, 0, 0, false, false};
    // Steps one at a time instead of using Drive, since a brief lurch would be missed by looking
    // only at the end. The step limit ends the loop if the car gets stuck, and the distance check
    // then fails.
    for (int i = 0; i < 300 && vc->transform()->position().z < 90; ++i) {
        Steps(1);
        worst = std::min(worst, Uprightness(vc));
    }
    EXPECT_GT(vc->transform()->position().z, 80.0f);
    EXPECT_GT(vc->speedKmh(), 50.0f);
    EXPECT_GT(worst, 0.9f);
    Drive(vc, 1.0f, 0, 1);
    EXPECT_GT(Uprightness(vc), 0.99f);
}

TEST_F(VehicleTest, HiddenWheelModelsAndFrozenBodyLeaveThePhysicsAlone) {
    VehicleController* vc = Car();
    Drive(vc, 1.0f, 0);
    for (GameObject* w : {vc->frontLeft.get(), vc->frontRight.get(), vc->rearLeft.get(), vc->rearRight.get()}) {
        w->SetActive(false);
    }
    Drive(vc, 2.0f, 1);
    EXPECT_GT(vc->speedKmh(), 25.0f);
    // Frozen (kinematic) while the game shows something, then thawed with its speed back.
    auto* rb = vc->GetComponent<Rigidbody>();
    // Has to be read before the body turns kinematic, and is put back only after it is dynamic
    // again.
    const Vector3 saved = rb->velocity();
    rb->SetKinematic(true);
    const Vector3 at = vc->transform()->position();
    Drive(vc, 1.0f, 1);
    EXPECT_NEAR((vc->transform()->position() - at).magnitude(), 0.0f, 1e-4f);
    rb->SetKinematic(false);
    rb->SetVelocity(saved);
    // Half a second is too short to regain 25 km/h from rest, which would take about 14 m/s2, so
    // passing shows the restored speed was kept.
    Drive(vc, 0.5f, 1);
    EXPECT_GT(vc->speedKmh(), 25.0f);
}

TEST_F(VehicleTest, ImpactsReachTheDamageHookOnlyWhileDamageIsOn) {
    Box("Wall", Vector3(0, 1, 30), Vector3(20, 2, 1))->SetTag("Wall");
    VehicleController* vc = Car();
    std::vector<std::string> impacts;
    // Both hooks capture locals by reference, so the car must not be stepped once this test body
    // has returned.
    vc->onImpact = [&](const Collision& c) { impacts.push_back(c.gameObject->tag()); };
    int repairs = 0;
    vc->onRepair = [&] { ++repairs; };
    Drive(vc, 1.0f, 0);
    EXPECT_TRUE(impacts.empty());   // settling on the road is no damage while it is off
    // Switched on only after settling, so the first impact recorded is the wall and not the
    // landing.
    vc->useDamage = true;
    Drive(vc, 5.0f, 1);
    ASSERT_FALSE(impacts.empty());
    EXPECT_EQ(impacts.front(), "Wall");
    vc->Repair();
    EXPECT_EQ(repairs, 1);
}

TEST_F(VehicleTest, WithoutAHookImpactsDentTheBodyAndRepairRestoresIt) {
    Box("Wall", Vector3(0, 1, 30), Vector3(20, 2, 1));
    VehicleController* vc = Car();
    auto* filter = vc->gameObject()->AddComponent<MeshFilter>();
    filter->SetSharedMesh(MeshBuilder::Box(Vector3(1.8f, 0.7f, 4.2f)));
    auto* damage = vc->gameObject()->AddComponent<MeshDamage>();
    // A copy, so it keeps the undented positions to compare with after the crash and after the
    // repair.
    const std::vector<Vector3> whole = filter->mesh()->vertices();
    Drive(vc, 1.0f, 0);
    EXPECT_FALSE(damage->damaged());   // damage is off by default
    vc->useDamage = true;
    Drive(vc, 5.0f, 1);
    ASSERT_TRUE(damage->damaged());
    EXPECT_NE(filter->mesh()->vertices(), whole);
    vc->Repair();
    EXPECT_FALSE(damage->damaged());
    // Exact equality: repairing has to bring back the original vertices, not close approximations.
    EXPECT_EQ(filter->mesh()->vertices(), whole);
}

} // namespace
} // namespace rs::test
