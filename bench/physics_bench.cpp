// One physics step of a game-like scene: the player's car driving, 20 traffic cars on lanes,
// 200 trigger volumes (coins, spots) and a static service complex of a few hundred boxes.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/kits/TrafficLane.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/kits/VehicleController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace rs;

// Declaration order matters: physics is destroyed before engine, so the destructor body has to
// take the objects down and unregister physics while both still exist. The two pointers borrow
// components created in the constructor.
struct Scene {
    Engine engine;
    PhysicsWorld physics;
    VehicleController* player = nullptr;
    TrafficSystem* traffic = nullptr;

    Scene() {
        Log::SetStderr(false);
        engine.AddSystem(&physics);
        auto box = [](const Vector3& at, const Vector3& size, bool trigger) {
            auto* o = GameObject::Create("Box");
            o->transform()->SetPosition(at);
            auto* c = o->AddComponent<BoxCollider>();
            c->size = size;
            c->isTrigger = trigger;
        };
        // Centred half a unit down with a height of 1, so its top face lies at y = 0.
        box(Vector3(0, -0.5f, 0), Vector3(600, 1, 600), false);
        // The complex: buildings, walls, pumps and kerbs on a grid beside the roads.
        for (int i = 0; i < 300; ++i) {
            const float x = float(i % 20) * 12.0f - 120.0f + 40.0f;
            // The integer division picks the row before the cast. Box 25 is column 5, row 1: x =
            // 60 - 120 + 40 = -20, z = 12 - 90 = -78.
            const float z = float(i / 20) * 12.0f - 90.0f;
            box(Vector3(x, 1.0f, z), Vector3(3, 2, 3), false);
        }
        for (int i = 0; i < 200; ++i) {
            box(Vector3(float(i % 10) * 3.0f - 30.0f, 0.5f, float(i / 10) * 6.0f - 60.0f), Vector3(1, 1, 1), true);
        }
        {
            // Lives until the closing brace, so the command, waypoints and vehicle limit are all
            // assigned before it ends and before the first frame runs.
            BuildScope build;
            auto* car = GameObject::Create("Player");
            car->SetTag("Player");
            car->transform()->SetPosition(Vector3(-15, 0.2f, -70));
            car->AddComponent<Rigidbody>();
            auto* chassis = car->AddComponent<BoxCollider>();
            // Spans 0.4 to 1.1 above the car's origin, which leaves the box clear of the ground.
            chassis->center = Vector3(0, 0.75f, 0);
            chassis->size = Vector3(1.8f, 0.7f, 4.2f);
            player = car->AddComponent<VehicleController>();
            player->command = DriverCommand{0.6f, 0, 0.3f, false, false};
            std::vector<Ref<TrafficLane>> lanes;
            for (int l = 0; l < 4; ++l) {
                auto* lane = GameObject::Create("Lane")->AddComponent<TrafficLane>();
                const float x = -80.0f - float(l) * 5.0f;
                lane->waypoints = {Vector3(x, 0, -250), Vector3(x, 0, 250)};
                lane->speedLimitKmh = 50;
                lanes.push_back(lane);
            }
            traffic = GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
            traffic->lanes = lanes;
            traffic->maxVehicles = 20;
        }
        // Warm-up outside the timed loops, so both benchmarks start from a scene already in
        // motion.
        for (int i = 0; i < 100; ++i) engine.Frame(Time::fixedDeltaTime());
    }
    ~Scene() {
        // Objects go first, while physics is still registered with the engine.
        engine.world().DestroyAll();
        engine.RemoveSystem(&physics);
    }
};

// A frame holding exactly one fixed step: behaviours' FixedUpdate (car, traffic) and the step.
void BM_GameFrameWithOnePhysicsStep(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.engine.Frame(Time::fixedDeltaTime());
    // Read once after the loop, so the counters show the final state, not an average.
    state.counters["vehicles"] = double(scene.traffic->vehicleCount());
    state.counters["colliders"] = double(scene.physics.colliderCount());
    state.counters["pairs"] = double(scene.physics.touchingPairCount());
}
BENCHMARK(BM_GameFrameWithOnePhysicsStep)->Unit(benchmark::kMicrosecond);

// The physics step alone.
void BM_PhysicsStep(benchmark::State& state) {
    Scene scene;
    // Bypasses engine.Frame, so the time leaves out the frame's other work.
    for (auto _ : state) scene.physics.Step(Time::fixedDeltaTime());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
