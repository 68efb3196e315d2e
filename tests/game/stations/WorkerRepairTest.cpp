// The repair mechanic's walk on a parked, dented car: the poses and stops by the clock, the
// repair at 26.4 s and the win at 35.4 s.

#include "game/gameplay/GameplayFixture.h"
#include "game/stations/WorkerRepair.h"
#include "platform/kits/MeshDamage.h"
#include "platform/kits/WaypointMover.h"
#include "platform/media/AnimatorController.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshBuilder.h"
#include "platform/media/MeshFilter.h"

namespace rs::test {
namespace {

class WorkerRepairTest : public GameplayTest {
protected:
    WorkerRepair* repair = nullptr;
    WaypointMover* mover = nullptr;
    Animator* animator = nullptr;
    MeshDamage* damage = nullptr;
    VehicleController* kit = nullptr;
    GameObject* tools = nullptr;
    GameObject* shelf = nullptr;

    // A repair level past its one second of damage, the car dented, the mechanic waiting.
    void SetUp() override {
        levels[0].type = LevelType::Repair;
        StartLevel(1, 0);
        {
            BuildScope build;
            GameObject* worker = GameObject::Create("Worker");
            auto controller = std::make_shared<AnimatorController>("Mechanic");
            controller->AddParameter("state", AnimatorParameterType::Int);
            animator = worker->AddComponent<Animator>();
            animator->SetController(controller);
            mover = worker->AddComponent<WaypointMover>();
            mover->points = {{0, 0, 10}, {10, 0, 10}, {10, 0, 0}, {0, 0, 0}};
            repair = worker->AddComponent<WorkerRepair>();
            repair->SetEnabled(false);
            tools = GameObject::Create("ActiveObj");
            tools->SetActive(false);
            shelf = GameObject::Create("DeactiveObj");
            gm->levelInfo->worker = worker;
            gm->levelInfo->activeObj = tools;
            gm->levelInfo->deactiveObj = shelf;
            GameObject* car = gm->vehicleObj.get();
            car->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilder::Box({1.8f, 1.2f, 4.0f}));
            damage = car->AddComponent<MeshDamage>();
            kit = car->GetComponent<VehicleController>();
        }
        Seconds(1.5f);
        ASSERT_FALSE(kit->useDamage);   // the start's damage second is over
        damage->ApplyImpact(gm->vehicleTransform->TransformPoint(Vector3(0.9f, 0.6f, 2.0f)), 10.0f);
        ASSERT_TRUE(damage->damaged());
    }

    void Park() {
        gm->RepairParking();
        parkedAt = Time::frameCount();
    }
    // Runs until `seconds` after parking at 60 frames a second.
    void Until(float seconds) {
        const uint64_t target = parkedAt + uint64_t(seconds * 60.0f + 0.5f);
        while (Time::frameCount() < target) engine.Frame(1.0f / 60);
    }
    uint64_t parkedAt = 0;
};

TEST_F(WorkerRepairTest, WalksStopsAndPosesByTheClock) {
    Park();
    EXPECT_FALSE(Shown(gm->levelInfo->parkingPoint));
    EXPECT_TRUE(repair->enabled());
    struct Sample {
        float at;
        int state;
        bool moving;
    };
    // Mid-way through each walk and stop; the ends of each phase are checked below.
    const Sample samples[] = {{2.5f, 1, true},  {6.5f, 2, false},  {9.7f, 1, true},  {14.4f, 3, false},
                              {20.9f, 1, true}, {27.4f, 3, false}, {32.9f, 1, true}, {35.6f, 0, false}};
    for (const Sample& s : samples) {
        Until(s.at);
        EXPECT_EQ(animator->GetInteger("state"), s.state) << s.at << " s";
        EXPECT_EQ(mover->isMoving(), s.moving) << s.at << " s";
        if (s.at > 8.1f) {
            EXPECT_TRUE(tools->activeSelf()) << s.at;
            EXPECT_FALSE(shelf->activeSelf()) << s.at;
        } else {
            EXPECT_FALSE(tools->activeSelf()) << s.at;
            EXPECT_TRUE(shelf->activeSelf()) << s.at;
        }
    }
}

// The repair falls in the middle of the third stop, and the damage switch stays on from then.
TEST_F(WorkerRepairTest, RepairsAt26Point4AndWinsAt35Point4) {
    Park();
    Until(26.35f);
    EXPECT_TRUE(damage->damaged());
    EXPECT_FALSE(kit->useDamage);
    EXPECT_EQ(animator->GetInteger("state"), 3);
    Until(26.45f);
    EXPECT_FALSE(damage->damaged());
    EXPECT_TRUE(kit->useDamage);

    Until(35.35f);
    EXPECT_FALSE(gm->isGameOver);
    EXPECT_TRUE(kit->useDamage);
    const uint64_t wonAt = FrameWhen([&] { return gm->isGameOver; }, 60);
    ASSERT_NE(wonAt, 0u);
    EXPECT_NEAR(double(wonAt - parkedAt), 35.4 * 60.0, 2.0);
    EXPECT_EQ(repair->progress(), 2);
}

// A worker without the mover and animator still keeps the clock, repairs and wins.
TEST_F(WorkerRepairTest, AMissingMoverOrAnimatorCostsOnlyTheMovement) {
    {
        BuildScope build;
        GameObject* bare = GameObject::Create("BareWorker");
        repair = bare->AddComponent<WorkerRepair>();
        repair->SetEnabled(false);
        gm->levelInfo->worker = bare;
    }
    Park();
    Until(36.0f);
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_FALSE(damage->damaged());
    EXPECT_GE(WarningsContaining("no WaypointMover"), 1u);
}

} // namespace
} // namespace rs::test
