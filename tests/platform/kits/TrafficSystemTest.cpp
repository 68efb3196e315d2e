/*
 * Runs simulated traffic on one straight lane over a flat road and checks how many vehicles exist,
 * where they drive and when they stop. Each test builds the system through the fixture, advances
 * the physics in steps, then compares the system's own view with the world: tagged objects,
 * transforms and contacts. Car positions are centres, so 2.1 is added wherever the front bumper
 * matters.
 */
#include "platform/kits/TrafficLane.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/physics/PhysicsTestSupport.h"

namespace rs::test {
namespace {

class TrafficTest : public PhysicsTest {
protected:
    TrafficTest() { Box("Road", Vector3(0, -0.5f, 0), Vector3(100, 1, 1000)); }

    TrafficSystem* Traffic(int max, float laneLength = 400) {
        // Stays open until the return, so the lane, limit and seed are all set within it.
        BuildScope build;
        auto* laneObject = GameObject::Create("Lane");
        auto* lane = laneObject->AddComponent<TrafficLane>();
        lane->waypoints = {Vector3(0, 0, 0), Vector3(0, 0, laneLength)};
        lane->speedLimitKmh = 50;
        auto* traffic = GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
        traffic->lanes = {lane};
        traffic->maxVehicles = max;
        traffic->seed = 7;
        return traffic;
    }
    static int TaggedVehicles() { return int(GameObject::FindGameObjectsWithTag("Vehicle").size()); }
};

TEST_F(TrafficTest, LimitHoldsAtOnce) {
    TrafficSystem* traffic = Traffic(5);
    Steps(2);
    EXPECT_EQ(traffic->vehicleCount(), 5);
    EXPECT_EQ(TaggedVehicles(), 5);
    traffic->SetMaxVehicles(2);
    EXPECT_EQ(traffic->vehicleCount(), 2);
    EXPECT_EQ(TaggedVehicles(), 2);
    traffic->maxVehicles = 0;   // the way the game sets it
    Steps(1);
    EXPECT_EQ(traffic->vehicleCount(), 0);
    EXPECT_EQ(TaggedVehicles(), 0);
    Steps(20);
    EXPECT_EQ(TaggedVehicles(), 0);
    // The road still exists but is not counted here, so zero means the removed cars left no bodies
    // behind.
    EXPECT_EQ(physics.bodyCount(), 0u);
    traffic->SetMaxVehicles(-4);   // nonsense reads as none
    EXPECT_EQ(traffic->vehicleCount(), 0);
}

TEST_F(TrafficTest, SameSeedSameTraffic) {
    std::vector<float> first;
    for (int run = 0; run < 2; ++run) {
        TrafficSystem* traffic = Traffic(4);
        Steps(30);
        std::vector<float> zs;
        for (GameObject* v : traffic->vehicles()) zs.push_back(v->transform()->position().z);
        if (run == 0) {
            first = zs;
        } else {
            // Exact float equality is intended: the same seed and step count must repeat every
            // position, not just come close.
            EXPECT_EQ(zs, first);
        }
        // This takes the road as well, so it has to be built again before the next run.
        engine.world().DestroyAll();
        Box("Road", Vector3(0, -0.5f, 0), Vector3(100, 1, 1000));
    }
    // Guards against the comparison passing on two empty lists.
    EXPECT_EQ(first.size(), 4u);
}

TEST_F(TrafficTest, BrakesBehindAStoppedObstacleAndGoesOnWhenItClears) {
    GameObject* obstacle = Box("Broken down", Vector3(0, 0.75f, 60), Vector3(1.8f, 1.5f, 4));
    TrafficSystem* traffic = Traffic(1);
    // Spawned before the first step, so this car fills the single slot.
    GameObject* car = traffic->Spawn(0, 10);
    ASSERT_NE(car, nullptr);
    Steps(500);
    ASSERT_EQ(traffic->vehicleCount(), 1);
    const float front = car->transform()->position().z + 2.1f;
    EXPECT_LT(front, 58.0f);          // short of the obstacle's back at 58
    // Stopping far too early fails too: the front may be at most stopGap plus 1.5 short of 58.
    EXPECT_GT(front, 58.0f - traffic->stopGap - 1.5f);
    EXPECT_EQ(traffic->SpeedOf(car), 0.0f);
    obstacle->SetActive(false);
    Steps(200);
    EXPECT_GT(car->transform()->position().z, 60.0f);
    EXPECT_GT(traffic->SpeedOf(car), 5.0f);
}

TEST_F(TrafficTest, StopsForThePlayerAndHitsReportTheVehicleTag) {
    TrafficSystem* traffic = Traffic(1);
    GameObject* car = traffic->Spawn(0, 10);
    // The player's car stands across the lane ahead.
    auto* player = Box("PlayerCar", Vector3(0, 0.75f, 50), Vector3(1.8f, 1.5f, 4.2f));
    player->SetTag("Player");
    player->AddComponent<Rigidbody>()->SetMass(1200);
    auto* probe = player->AddComponent<ContactProbe>();
    Steps(400);
    // The player is 4.2 long and centred at 50, so its near end is at 47.9.
    EXPECT_LT(car->transform()->position().z + 2.1f, 50.0f - 2.1f);
    // Touching the untagged road is allowed, but a Vehicle tag here would mean the car had already
    // hit the player.
    EXPECT_TRUE(probe->tags.empty() || probe->tags == std::vector<std::string>{"Untagged"});
    // The player reverses into the waiting car: a real contact, with the traffic tag.
    player->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, -6));
    Steps(60);
    EXPECT_NE(std::find(probe->tags.begin(), probe->tags.end(), "Vehicle"), probe->tags.end());
}

} // namespace
} // namespace rs::test
