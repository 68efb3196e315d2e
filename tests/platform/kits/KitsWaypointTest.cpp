#include <string>
#include <vector>

#include "platform/core/EngineTestSupport.h"
#include "platform/kits/WaypointMover.h"

namespace rs::test {
namespace {

constexpr float dt = 0.02f;

// A mechanic on a square path, 10 m a side, walking 2 m/s.
class KitsWaypoint : public EngineTest {
protected:
    KitsWaypoint() {
        walker = GameObject::Create("Worker");
        mover = walker->AddComponent<WaypointMover>();
        mover->speed = 2.0f;
        mover->points = {{0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
        mover->onReachedWaypoint.Add([this](int i) { reached.push_back({i, Time::time()}); });
        mover->onFinished.Add([this] { ++finished; });
    }
    Vector3 Where() const { return walker->transform()->position(); }

    struct Reached {
        int index;
        float time;
    };
    GameObject* walker = nullptr;
    WaypointMover* mover = nullptr;
    std::vector<Reached> reached;
    int finished = 0;
};

TEST_F(KitsWaypoint, ReachesEachPointOnTimeFacingTheWayItGoes) {
    Frames(1, dt);
    EXPECT_FALSE(mover->isMoving()) << "waits to be started";
    mover->StartMoving();
    Frames(50, dt);   // 1 s: 2 m toward the first point
    EXPECT_NEAR(Where().z, 2.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(walker->transform()->rotation(), Quaternion::LookRotation(Vector3::forward())), 0.0f, 0.5f);
    Frames(250, dt);   // 6 s in: first point at 5 s, 2 m along the second leg
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_EQ(reached[0].index, 0);
    EXPECT_NEAR(reached[0].time - 0.02f, 5.0f, dt + 1e-3f);
    EXPECT_NEAR(Where().x, 2.0f, 1e-3f);
    EXPECT_NEAR(Where().z, 10.0f, 1e-3f);
    // Turned toward +x smoothly, not snapped in the one frame of the corner.
    EXPECT_LT(Quaternion::Angle(walker->transform()->rotation(), Quaternion::LookRotation(Vector3::right())), 1.0f);

    Frames(500, dt);   // well past the end at 15 s
    ASSERT_EQ(reached.size(), 3u);
    EXPECT_NEAR(reached[2].time - 0.02f, 15.0f, dt + 1e-3f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(mover->reachedEnd());
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(Where(), Vector3(10, 0, 0)) << "stops exactly on the last point";
}

TEST_F(KitsWaypoint, TurningIsSmoothAtTheTurnSpeed) {
    mover->turnSpeed = 90.0f;
    mover->points = {{0, 0, -10}};   // straight behind it
    mover->StartMoving();
    Frames(50, dt);   // 1 s at 90 deg/s: halfway round
    EXPECT_NEAR(Quaternion::Angle(walker->transform()->rotation(), Quaternion::identity()), 90.0f, 1.0f);
    Frames(100, dt);
    EXPECT_NEAR(Quaternion::Angle(walker->transform()->rotation(), Quaternion::LookRotation(Vector3::back())), 0.0f, 0.5f);
}

TEST_F(KitsWaypoint, PauseHoldsItWhereItIsAndResumeGoesOnFromThere) {
    mover->StartMoving();
    Frames(100, dt);   // 4 m
    mover->Pause();
    const Vector3 stopped = Where();
    Frames(200, dt);
    EXPECT_EQ(Where(), stopped);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_TRUE(mover->isPaused());
    mover->Resume();
    Frames(50, dt);   // 2 m further on the same leg, not back to the start
    EXPECT_NEAR(Where().z, stopped.z + 2.0f, 1e-3f);
    EXPECT_TRUE(reached.empty());

    // Scaled time: nothing moves while the game is frozen.
    Time::SetTimeScale(0);
    const Vector3 frozen = Where();
    Frames(50, dt);
    EXPECT_EQ(Where(), frozen);
    Time::SetTimeScale(1);
}

TEST_F(KitsWaypoint, LoopGoesRoundAndAListenerMayPause) {
    mover->loop = true;
    walker->transform()->SetPosition({0, 0, 10});   // standing on the first point
    mover->StartMoving();
    Frames(1, dt);
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_EQ(reached[0].index, 0);
    // Round: 10 + 10 + back to the start 10 + ... the loop closes over the square's diagonal.
    Frames(1000, dt);   // 20 s, 40 m
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(mover->isMoving());
    std::vector<int> order;
    for (const Reached& r : reached) order.push_back(r.index);
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ((std::vector<int>(order.begin(), order.begin() + 4)), (std::vector<int>{0, 1, 2, 0}));

    // A listener that pauses on arrival holds the mover on that point.
    mover->onReachedWaypoint.Add([this](int) { mover->Pause(); });
    Frames(500, dt);
    EXPECT_TRUE(mover->isPaused());
    bool onAPoint = false;
    for (const Vector3& p : mover->points) onAPoint = onAPoint || (Where() - p).magnitude() < 1e-4f;
    EXPECT_TRUE(onAPoint);
}

TEST_F(KitsWaypoint, TransformsAreReadLiveAndMissingOnesSkipped) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    a->transform()->SetPosition({0, 0, 2});
    b->transform()->SetPosition({0, 0, 4});
    c->transform()->SetPosition({0, 0, 6});
    mover->waypoints = {a->transform(), b->transform(), c->transform()};
    mover->StartMoving();
    Destroy(b);
    c->transform()->SetPosition({0, 0, 8});   // moved after the path was set
    Frames(300, dt);
    EXPECT_EQ(Where(), Vector3(0, 0, 8));
    EXPECT_EQ(finished, 1);
    std::vector<int> order;
    for (const Reached& r : reached) order.push_back(r.index);
    EXPECT_EQ(order, (std::vector<int>{0, 2}));
    EXPECT_TRUE(Log::Contains("missing"));

    // Nothing to walk: refused, not a crash.
    mover->waypoints.clear();
    mover->points.clear();
    mover->StartMoving();
    EXPECT_FALSE(mover->isMoving());
    EXPECT_TRUE(Log::Contains("no path"));
}

} // namespace
} // namespace rs::test
