/*
 * Builds the vehicle, level and free-mode templates and checks the objects they instantiate, first
 * by structure and then by running them. Expected values come from the shipped data tables, so a
 * template that drops or alters a field shows up against its own source. The fixture supplies the
 * ground and a search for tagged triggers, which the level and free-mode tests use to count
 * pickups, dirt and parking points. Behaviour is tested by stepping the simulation between a
 * change and its check: cars settle and drive, a barrier opens, a worker changes state.
 */
#include <cmath>

#include "content/data/LevelData.h"
#include "content/data/VehicleData.h"
#include "content/models/LevelTemplates.h"
#include "content/models/VehicleTemplates.h"
#include "game/gameplay/ATMPay.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/LevelInfo.h"
#include "platform/kits/MeshDamage.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/Animator.h"
#include "platform/physics/PhysicsTestSupport.h"

namespace rs::test {
namespace {

class TemplateTest : public PhysicsTest {
protected:
    // The box is one unit thick and centred at -0.5, so its top face lies at y = 0; cars placed at
    // y = 0.1 drop a little onto it.
    TemplateTest() { Box("Ground", {0.0f, -0.5f, 0.0f}, {600.0f, 1.0f, 600.0f}); }

    // Counts colliders, not objects: an object with two trigger colliders under the tag appears
    // twice. The true argument brings in inactive children, so a hidden pickup is still counted.
    static std::vector<Collider*> TaggedTriggers(GameObject* root, std::string_view tag) {
        std::vector<Collider*> out;
        for (Collider* c : root->GetComponentsInChildren<Collider>(true)) {
            if (c->isTrigger && c->gameObject()->CompareTag(tag)) out.push_back(c);
        }
        return out;
    }
};

TEST_F(TemplateTest, EveryVehicleTemplateIsADrivableCar) {
    const std::vector<VehicleData>& vehicles = ShippedVehicles();
    ASSERT_EQ(vehicles.size(), 15u);
    for (const VehicleData& data : vehicles) {
        SCOPED_TRACE(data.name);
        GameObject* car = MakeVehicleTemplate(data).Instantiate({0.0f, 0.1f, 0.0f}, Quaternion::identity());
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->CompareTag("Player"));
        EXPECT_NE(car->GetComponent<Rigidbody>(), nullptr);
        EXPECT_NE(car->GetComponent<BoxCollider>(), nullptr);
        EXPECT_NE(car->GetComponent<MeshDamage>(), nullptr);
        EXPECT_NE(car->GetComponent<CarController>(), nullptr);
        auto* vc = car->GetComponent<VehicleController>();
        ASSERT_NE(vc, nullptr);
        EXPECT_TRUE(vc->useDriverInput);
        EXPECT_FLOAT_EQ(vc->spec.topSpeedKmh, data.spec.topSpeedKmh);
        // Wheels must be direct children of the car, not nested deeper. The reference is asserted
        // first because the next line dereferences it.
        for (const Ref<GameObject>* wheel : {&vc->frontLeft, &vc->frontRight, &vc->rearLeft, &vc->rearRight}) {
            ASSERT_TRUE(*wheel);
            EXPECT_EQ((*wheel)->transform()->parent(), car->transform());
        }

        // Settles on four wheels, then drives off straight when told to.
        vc->useDriverInput = false;
        // Driver input is switched off above so that nothing but the command set below drives the
        // car; these steps let it come to rest before the wheels are counted.
        Steps(60);
        EXPECT_EQ(vc->wheelsOnGround(), 4);
        vc->command = DriverCommand{1, 0, 0, false, false};
        Steps(150);
        // The car starts at z = 0 facing +z, so its z is the distance driven forward.
        EXPECT_GT(car->transform()->position().z, 8.0f);
        EXPECT_GT(vc->speedKmh(), 15.0f);
        // A dot product of 0.98 allows a lean of about 11 degrees, so a car that tips or rolls
        // while driving fails.
        EXPECT_GT(Vector3::Dot(car->transform()->up(), Vector3::up()), 0.98f);
        // The next car starts at the same point, so this one has to be gone before the loop goes
        // round.
        Destroy(car);
        Steps(1);
    }
}

TEST_F(TemplateTest, AVehicleTemplateSharesOneBodyAndADentStaysWithItsCar) {
    const ObjectTemplate car = MakeVehicleTemplate(ShippedVehicles().front());
    GameObject* a = car.Instantiate({0.0f, 0.1f, 0.0f}, Quaternion::identity());
    GameObject* b = car.Instantiate({5.0f, 0.1f, 0.0f}, Quaternion::identity());
    ASSERT_TRUE(a && b);
    const std::shared_ptr<Mesh> shared = a->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(shared && shared->vertexCount() > 0);
    EXPECT_EQ(b->GetComponent<MeshFilter>()->sharedMesh(), shared) << "built once, at the first instance";
    // A copy, not a reference: compared through a reference, the shared mesh would be checked
    // against itself and a dent in it would go unnoticed.
    const std::vector<Vector3> original = shared->vertices();

    // No step has run since the car was placed, so it still stands unrotated and the offset is 0.6
    // up and 2 ahead of its origin.
    a->GetComponent<MeshDamage>()->ApplyImpact(a->transform()->position() + Vector3(0.0f, 0.6f, 2.0f), 30.0f);
    EXPECT_NE(a->GetComponent<MeshFilter>()->sharedMesh(), shared);
    EXPECT_EQ(shared->vertices(), original) << "the dent is the first car's own";
    const ObjectTemplate model = MakeVehicleModelTemplate(ShippedVehicles().front());
    GameObject* c = model.Instantiate();
    GameObject* d = model.Instantiate();
    ASSERT_TRUE(c && d);
    EXPECT_EQ(c->GetComponent<MeshFilter>()->sharedMesh(), d->GetComponent<MeshFilter>()->sharedMesh());
}

TEST_F(TemplateTest, LevelTemplatesCarryTheirDataAndTheirTriggers) {
    const std::vector<LevelData>& levels = ShippedLevels();
    ASSERT_EQ(levels.size(), 35u);
    std::vector<LevelData> all(levels.begin(), levels.end());
    // The fallback level joins the shipped ones, so the loop runs 36 times and holds generated
    // data to the same rules.
    all.push_back(LevelData::Fallback(7));
    for (const LevelData& data : all) {
        SCOPED_TRACE(data.index);
        // Cleared per level so that the log check at the end of the loop body blames the level
        // that wrote the entry.
        Log::ClearCapture();
        GameObject* root = MakeLevelTemplate(data).Instantiate();
        ASSERT_NE(root, nullptr);
        auto* info = root->GetComponent<LevelInfo>();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->levelType, data.levelType);
        EXPECT_EQ(info->levelTime, data.levelTime);
        EXPECT_EQ(info->levelReward, data.levelReward);
        EXPECT_EQ(info->serviceStationNumber, data.serviceStationNumber);
        EXPECT_EQ(info->levelObjective, data.levelObjective);
        EXPECT_EQ(info->shortDescription, data.shortDescription);
        ASSERT_TRUE(info->vehicleStartPos && info->parkingEndPos && info->cameraEndPos);
        EXPECT_LT(Vector3::Distance(info->vehicleStartPos->position(), data.vehicleStartPos.position), 1e-3f);
        EXPECT_LT(Vector3::Distance(info->parkingEndPos->position(), data.parkingEndPos.position), 1e-3f);
        // Compared as an angle between rotations, since different Euler triples can describe the
        // same rotation.
        EXPECT_LT(Quaternion::Angle(info->parkingEndPos->rotation(), Quaternion::Euler(data.parkingEndPos.euler)), 0.1f);

        ASSERT_TRUE(info->parkingPoint);
        EXPECT_EQ(TaggedTriggers(root, "ParkingPoint").size(), 1u);
        // The level's own reference must lead to the very collider found by tag, not to a second
        // object that looks like it.
        EXPECT_EQ(info->parkingPoint->GetComponent<Collider>(), TaggedTriggers(root, "ParkingPoint")[0]);
        EXPECT_EQ(TaggedTriggers(root, "Coin").size(), data.coins.size());
        EXPECT_EQ(TaggedTriggers(root, "Gift").size(), data.gifts.size());
        EXPECT_EQ(TaggedTriggers(root, "Dirt").size(), data.dirt.size());

        // A ticket machine: its trigger and ATMPay on one object, labelled for the job.
        const auto tickets = TaggedTriggers(root, "TicketTrigger");
        EXPECT_EQ(tickets.size(), data.ticketGate ? 1u : 0u);
        if (!tickets.empty()) {
            auto* atm = tickets[0]->gameObject()->GetComponent<ATMPay>();
            ASSERT_NE(atm, nullptr);
            ASSERT_TRUE(atm->cameraPos && atm->animator && atm->textMesh);
            EXPECT_EQ(atm->textMesh->text, LevelInfo::PriceLabel(data.levelType));
            // The gate has to start with its animator off, because enabling it is what opens the
            // barrier.
            EXPECT_FALSE(atm->animator->enabled());
        }
        if (data.levelType == LevelType::Fuel) {
            ASSERT_TRUE(info->worker);
            auto* animator = info->worker->GetComponent<Animator>();
            ASSERT_NE(animator, nullptr);
            EXPECT_TRUE(animator->HasParameter("Fill"));
        }
        if (data.levelType == LevelType::Repair) {
            EXPECT_TRUE(info->worker && info->activeObj && info->deactiveObj);
        }
        // Gives the new objects time to run before the log is read, so complaints from their first
        // steps count too.
        Steps(2);
        for (const LogEntry& e : Log::Captured()) {
            EXPECT_EQ(e.level, LogLevel::Info) << e.text;
        }
        Destroy(root);
        Steps(1);
    }
}

TEST_F(TemplateTest, PayingOpensTheBarrierAndTheAttendantFills) {
    const std::vector<LevelData>& levels = ShippedLevels();
    const LevelData* fuel = nullptr;
    for (const LevelData& l : levels) {
        // There is no break, so the last fuel level with a ticket gate is the one used.
        if (l.levelType == LevelType::Fuel && l.ticketGate) fuel = &l;
    }
    ASSERT_NE(fuel, nullptr);
    GameObject* root = MakeLevelTemplate(*fuel).Instantiate();
    auto* atm = root->GetComponentInChildren<ATMPay>();
    ASSERT_NE(atm, nullptr);
    Transform* arm = atm->animator->transform()->Find("Arm");
    ASSERT_NE(arm, nullptr);
    Log::ClearCapture();
    // The arm's right axis serves as its direction: a y near 0 means the barrier lies level.
    const Vector3 barrierAcross = arm->right();
    EXPECT_LT(std::fabs(barrierAcross.y), 0.05f);
    // What the gameplay does once the ticket is paid: enable the gate's animator.
    atm->animator->SetEnabled(true);
    Steps(100);
    // The sign matters: an arm swung down would give about -0.9, while above 0.9 it points within
    // about 26 degrees of straight up.
    EXPECT_GT(arm->right().y, 0.9f) << "the arm swings up, not into the road";

    auto* worker = root->GetComponent<LevelInfo>()->worker->GetComponent<Animator>();
    worker->SetBool("Fill", true);
    Steps(2);
    EXPECT_TRUE(worker->IsInState("Fill"));
    // Fill is a state held by the bool, so clearing it must bring the worker back to Idle.
    worker->SetBool("Fill", false);
    Steps(2);
    EXPECT_TRUE(worker->IsInState("Idle"));
    for (const LogEntry& e : Log::Captured()) {
        EXPECT_EQ(e.level, LogLevel::Info) << e.text;
    }
}

TEST_F(TemplateTest, FreeModeScattersPickupsAndDirtWithoutALevel) {
    GameObject* root = FreeModeTemplate().Instantiate();
    ASSERT_NE(root, nullptr);
    // Inactive children are searched too, so even a disabled LevelInfo would fail here.
    EXPECT_EQ(root->GetComponentInChildren<LevelInfo>(true), nullptr);
    // Lower bounds, unlike the exact counts for levels, as there is no level data to compare with.
    EXPECT_GE(TaggedTriggers(root, "Coin").size(), 20u);
    EXPECT_GE(TaggedTriggers(root, "Gift").size(), 4u);
    EXPECT_GE(TaggedTriggers(root, "Dirt").size(), 3u);
    EXPECT_TRUE(TaggedTriggers(root, "ParkingPoint").empty());
}

} // namespace
} // namespace rs::test
