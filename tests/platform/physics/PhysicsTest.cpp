/*
 * Runs the physics layer on top of Bullet through game objects, as a game would use it, and checks
 * the results from outside. The usual path is to build colliders and bodies, run steps, change
 * something, run steps again, then read probe logs, ray hits, transforms or the world's own
 * counts. The steps in between matter: a changed transform, field or object shows up in those
 * results only after the simulation has run again. The tests share the fixture's engine and
 * physics world, so cases that loop inside one test destroy their objects before the next pass.
 */
#include <btBulletDynamicsCommon.h>

#include <functional>

#include "platform/physics/PhysicsTestSupport.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Physics.h"
#include "platform/media/MeshBuilder.h"
#include "platform/media/MeshFilter.h"
#include "platform/physics/MeshCollider.h"

namespace rs::test {
namespace {

// A ball that glides (no gravity) along +X through a trigger box at the origin.
struct Glide {
    // Plain pointers to objects that live in the engine's world. Once a test destroys the zone or
    // the ball, the matching probe pointer must not be read again.
    GameObject* zone;
    ContactProbe* zoneProbe;
    Rigidbody* ball;
    ContactProbe* ballProbe;
};

// The zone spans x = -1 to 1 and the ball has radius 0.5, so they overlap while the ball's centre
// is between -1.5 and 1.5. From x = -4 at 5 m/s that is an enter after about 0.5 s and an exit
// after about 1.1 s.
Glide MakeGlide() {
    Glide g;
    g.zone = GameObject::Create("Zone");
    g.zone->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
    g.zone->GetComponent<BoxCollider>()->isTrigger = true;
    g.zoneProbe = g.zone->AddComponent<ContactProbe>();
    auto* o = GameObject::Create("Ball");
    o->transform()->SetPosition(Vector3(-4, 0, 0));
    o->AddComponent<SphereCollider>()->radius = 0.5f;
    g.ball = o->AddComponent<Rigidbody>();
    // Without this the ball would drop below the 2 m zone instead of crossing it in a straight
    // line.
    g.ball->SetUseGravity(false);
    g.ball->SetVelocity(Vector3(5, 0, 0));
    g.ballProbe = o->AddComponent<ContactProbe>();
    return g;
}

TEST_F(PhysicsTest, TriggerEnterAndExitReachBothSidesExactlyOnce) {
    Glide g = MakeGlide();
    Steps(100);   // 10 m: in and out again
    // Comparing the whole log, not a count, also catches a wrong order, a repeated enter and any
    // event from another object.
    EXPECT_EQ(g.zoneProbe->log, (std::vector<std::string>{"enter:Ball", "exit:Ball"}));
    EXPECT_EQ(g.ballProbe->log, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
    // The trigger must not slow or deflect the ball: 2 s at 5 m/s from x = -4 ends near x = 6.
    EXPECT_GT(g.ball->transform()->position().x, 5.0f);
}

// Four ways for an overlap to end with no movement at all. In each, the zone's probe must hear
// exactly one exit, although one of the two colliders is disabled, hidden or gone by then.
TEST_F(PhysicsTest, TriggerOverlapEndsWithAnExitWhenItsColliderGoes) {
    enum class Way { DisableTriggerCollider, DisableBallCollider, HideBall, DestroyBall };
    for (Way way : {Way::DisableTriggerCollider, Way::DisableBallCollider, Way::HideBall, Way::DestroyBall}) {
        SCOPED_TRACE(int(way));
        Glide g = MakeGlide();
        // The ball is parked at the zone's centre, so an exit can come only from the switch below
        // and not from the ball gliding out.
        g.ball->SetVelocity(Vector3::zero());
        g.ball->transform()->SetPosition(Vector3::zero());
        Steps(3);
        ASSERT_EQ(g.zoneProbe->log, std::vector<std::string>{"enter:Ball"});
        switch (way) {
        case Way::DisableTriggerCollider: g.zone->GetComponent<BoxCollider>()->SetEnabled(false); break;
        case Way::DisableBallCollider: g.ball->GetComponent<SphereCollider>()->SetEnabled(false); break;
        case Way::HideBall: g.ball->gameObject()->SetActive(false); break;
        case Way::DestroyBall: Destroy(g.ball->gameObject()); break;
        }
        Steps(5);
        EXPECT_EQ(g.zoneProbe->log, (std::vector<std::string>{"enter:Ball", "exit:Ball"}));
        // The ball's probe is read just for this way, where its object is neither hidden nor
        // destroyed and the probe pointer still holds.
        if (way == Way::DisableTriggerCollider) {
            // The object stays active, so its own behaviours hear the end too; coming back
            // enters once more.
            EXPECT_EQ(g.ballProbe->log, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
            // Nothing has moved, so enabling the collider again must be seen as a fresh overlap:
            // the count goes from 1 to 2.
            g.zone->GetComponent<BoxCollider>()->SetEnabled(true);
            Steps(3);
            EXPECT_EQ(g.zoneProbe->Count("enter:Ball"), 2);
        }
        if (way == Way::HideBall) {
            // Showing the ball again puts its collider back inside the zone, which counts as a
            // second enter.
            g.ball->gameObject()->SetActive(true);
            Steps(3);
            EXPECT_EQ(g.zoneProbe->Count("enter:Ball"), 2);
        }
        // Empties the world for the next way, which builds objects with the same names in the same
        // places. The three zero counts show that no collider, body or remembered pair outlives
        // its object.
        engine.world().DestroyAll();
        EXPECT_EQ(physics.colliderCount(), 0u);
        EXPECT_EQ(physics.bodyCount(), 0u);
        EXPECT_EQ(physics.touchingPairCount(), 0u);
    }
}

// The zone's callback hides the ball and destroys two objects, one of them the zone that is being
// notified. The pair lists must survive being changed while events are handed out.
TEST_F(PhysicsTest, HidingAndDestroyingInsideANotificationIsSafe) {
    Glide g = MakeGlide();
    // A second ball that sits inside the zone from the start, so the zone has another live pair
    // when the callback runs. Its own events match neither name and are not counted.
    auto* other = GameObject::Create("Other");
    other->transform()->SetPosition(Vector3(0, 0, 0.2f));
    other->AddComponent<SphereCollider>()->radius = 0.3f;
    other->AddComponent<Rigidbody>()->SetUseGravity(false);
    // The zone's probe goes with the zone, so the counts live here.
    int enters = 0, exits = 0;
    // The lambda captures locals by reference, which holds because the test's own steps run it
    // before they go out of scope.
    g.zoneProbe->onEvent = [&](ContactProbe&, const std::string& e) {
        if (e == "exit:Ball") ++exits;
        if (e == "enter:Ball") {
            ++enters;
            g.ball->gameObject()->SetActive(false);
            Destroy(other);
            Destroy(g.zone);
        }
    };
    Steps(100);
    EXPECT_EQ(enters, 1);
    // The exit still reaches the zone's probe although the ball was hidden and the zone marked for
    // destruction in the same callback.
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(physics.touchingPairCount(), 0u);
}

// The ground's top is at y = 0 and the ball has radius 0.5, so from y = 3 it falls 2.5 m and comes
// to rest with its centre at y = 0.5.
TEST_F(PhysicsTest, ContactsComeOnceAndCarryTheOtherObjectsTag) {
    GameObject* ground = Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    ground->SetTag("Road");
    auto* groundProbe = ground->AddComponent<ContactProbe>();
    Rigidbody* ball = Ball("Ball", Vector3(0, 3, 0));
    ball->gameObject()->SetTag("Vehicle");
    auto* ballProbe = ball->gameObject()->AddComponent<ContactProbe>();
    Steps(150);   // falls, bounces a little, rests
    // One hit although contact lasts for many steps: staying in touch must not be reported again.
    EXPECT_EQ(ballProbe->Count("hit:Ground"), 1) << ::testing::PrintToString(ballProbe->log);
    EXPECT_EQ(ballProbe->tags, std::vector<std::string>{"Road"});
    EXPECT_EQ(groundProbe->tags, std::vector<std::string>{"Vehicle"});
    EXPECT_NEAR(ballProbe->lastImpact, 7.0f, 1.0f);   // sqrt(2 g 2.5 m)
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    // Lifting the ball by its transform breaks the contact without a bounce, and both sides must
    // hear of the parting once.
    ball->transform()->SetPosition(Vector3(0, 5, 0));
    Steps(2);
    EXPECT_EQ(ballProbe->Count("part:Ground"), 1);
    EXPECT_EQ(groundProbe->Count("part:Ball"), 1);
}

TEST_F(PhysicsTest, AMeshColliderKeepsItsMeshReadableThroughUploads) {
    // Marked by its maker by mistake, in both orders: the collider's own mesh, and its object's.
    auto own = MeshBuilder::Box({10, 1, 10});
    // Marked before any collider knows the mesh; the floor below does it the other way round,
    // after its collider was added.
    own->MarkNoLongerReadable();
    auto* slab = GameObject::Create("Slab");
    slab->AddComponent<MeshCollider>()->sharedMesh = own;
    auto shown = MeshBuilder::Box({10, 1, 10});
    auto* floor = GameObject::Create("Floor");
    // Set 40 m away so that a ray can reach one slab without touching the other.
    floor->transform()->SetPosition({0, 0, 40});
    floor->AddComponent<MeshFilter>()->SetSharedMesh(shown);
    // No mesh is assigned here, so the collider has to take the one its object's MeshFilter shows.
    floor->AddComponent<MeshCollider>();
    shown->MarkNoLongerReadable();
    // Both colliders get a step to claim their meshes before the uploads are reported, the point
    // at which vertices could be dropped.
    Steps(1);
    own->MarkUploaded();
    shown->MarkUploaded();
    EXPECT_TRUE(own->isReadable());
    EXPECT_TRUE(shown->isReadable());

    // A rebuild after the upload reads the vertices again: x = 8 lies only inside the doubled slab.
    RaycastHit hit;
    // The slab is 10 m wide and ends at x = 5, so this ray must miss. At twice the scale it ends
    // at x = 10 and the same ray must hit.
    EXPECT_FALSE(Physics::Raycast({8, 5, 0}, Vector3::down(), hit));
    for (GameObject* o : {slab, floor}) {
        o->transform()->SetLocalScale({2, 1, 2});
    }
    Steps(1);
    EXPECT_TRUE(Physics::Raycast({8, 5, 0}, Vector3::down(), hit));
    EXPECT_TRUE(Physics::Raycast({8, 5, 40}, Vector3::down(), hit));

    // A mesh already freed when a collider first sees it: an error and no shape, no crash.
    auto freed = MeshBuilder::Box({1, 1, 1});
    freed->MarkNoLongerReadable();
    freed->MarkUploaded();
    auto* late = GameObject::Create("Late");
    late->transform()->SetPosition({50, 0, 0});
    late->AddComponent<MeshCollider>()->sharedMesh = freed;
    // Cleared just before the step, so an error found below was logged by that step.
    Log::ClearCapture();
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({50, 5, 0}, Vector3::down(), hit));
    bool named = false;
    // The error has to carry the object's name, so that whoever reads the log can find the
    // collider at fault.
    for (const LogEntry& e : Log::Captured()) named |= e.level == LogLevel::Error && e.text.find("Late") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirTransformAndFieldsAtTheNextStep) {
    // A 2 m block at the origin, changed after it was built; rays down find where it is now.
    enum class Kind { Box, Mesh };
    struct Case {
        const char* what;
        Kind kind;
        // Gets the block and its parent, since a scale set on either one must reach the shape.
        std::function<void(GameObject&, GameObject& holder)> change;
        Vector3 hitAt;    // a ray down here must find the top...
        float top;        // ...at this height
        Vector3 missAt;   // and one here must find nothing
    } cases[] = {
        {"scaled", Kind::Box, [](GameObject& o, GameObject&) { o.transform()->SetLocalScale({3, 2, 1}); },
         {2.5f, 0, 0}, 2.0f, {3.5f, 0, 0}},
        {"scaled through its parent", Kind::Box,
         [](GameObject&, GameObject& h) { h.transform()->SetLocalScale({3, 2, 1}); }, {2.5f, 0, 0}, 2.0f, {0, 0, 1.5f}},
        {"shrunk", Kind::Box, [](GameObject& o, GameObject&) { o.transform()->SetLocalScale({0.25f, 1, 1}); },
         {0, 0, 0.9f}, 1.0f, {0.5f, 0, 0}},
        {"resized", Kind::Box, [](GameObject& o, GameObject&) { o.GetComponent<BoxCollider>()->size = {6, 1, 2}; },
         {2.5f, 0, 0}, 0.5f, {3.5f, 0, 0}},
        {"recentred", Kind::Box,
         [](GameObject& o, GameObject&) { o.GetComponent<BoxCollider>()->center = {4, 0, 0}; }, {4.5f, 0, 0}, 1.0f,
         {0, 0, 0}},
        {"moved", Kind::Box, [](GameObject& o, GameObject&) { o.transform()->SetPosition({0, 0, 10}); },
         {0, 0, 10.5f}, 1.0f, {0, 0, 0}},
        {"turned", Kind::Box,
         [](GameObject& o, GameObject&) {
             // The turn swaps the box's long side from X to Z. It then reaches z = 3 but only x =
             // 0.5, so the ray at z = 2.5 hits and the one at x = 2.5 misses.
             o.GetComponent<BoxCollider>()->size = {6, 2, 1};
             o.transform()->SetRotation(Quaternion::Euler(0, 90, 0));
         },
         {0, 0, 2.5f}, 1.0f, {2.5f, 0, 0}},
        {"mesh scaled", Kind::Mesh, [](GameObject& o, GameObject&) { o.transform()->SetLocalScale({3, 2, 1}); },
         {2.5f, 0, 0}, 2.0f, {3.5f, 0, 0}},
        {"mesh scaled through its parent", Kind::Mesh,
         [](GameObject&, GameObject& h) { h.transform()->SetLocalScale({3, 2, 1}); }, {2.5f, 0, 0}, 2.0f,
         {0, 0, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* holder = GameObject::Create("Holder");
        // The block is a child of an unscaled holder in every case, so the cases that scale the
        // parent need no setup of their own.
        auto* o = GameObject::Create("Block", holder->transform());
        if (c.kind == Kind::Box) {
            o->AddComponent<BoxCollider>()->size = {2, 2, 2};
        } else {
            o->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilder::Box({2, 2, 2}));
            o->AddComponent<MeshCollider>();
        }
        Steps(2);
        RaycastHit hit;
        // Proves that the unchanged shape was built with its top at y = 1. Without this, a
        // collider made only after the change would pass too.
        EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit) && std::fabs(hit.point.y - 1.0f) < 1e-3f);
        c.change(*o, *holder);
        // One step is all a change gets to reach the shape.
        Steps(1);
        // Clears the earlier hit. Several cases expect a top of 1.0 again, and a ray that failed
        // would otherwise leave that old height to be compared.
        hit = {};
        EXPECT_TRUE(Physics::Raycast(c.hitAt + Vector3(0, 10, 0), Vector3::down(), hit));
        EXPECT_NEAR(hit.point.y, c.top, 1e-3f);
        EXPECT_FALSE(Physics::Raycast(c.missAt + Vector3(0, 10, 0), Vector3::down(), hit));
        // Takes the child block along; the step after it lets the removal through before the next
        // case builds on the same spot.
        Destroy(holder);
        Steps(1);
    }
}

// Replacing a shape must not look like the end of one contact and the start of another, even for a
// sleeping ball that has no movement of its own.
TEST_F(PhysicsTest, ResizingGeometryKeepsItsOverlapsUntilTheyReallyEnd) {
    // A ball asleep on a floor inside a zone; both grow around it, then the zone shrinks away.
    GameObject* floor = Box("Floor", Vector3(0, -0.5f, 0), Vector3(4, 1, 4));
    GameObject* zone = Box("Zone", Vector3(0, 0.5f, 0), Vector3(2, 2, 2), true);
    Rigidbody* ball = Ball("Ball", Vector3(0, 0.5f, 0));
    auto* probe = ball->gameObject()->AddComponent<ContactProbe>();
    Steps(150);   // long enough for the ball to fall asleep
    // A precondition: if the ball were still awake, the rest would not cover the sleeping case.
    ASSERT_TRUE(ball->IsSleeping());
    // The order is zone enters, zone exits, floor hits, floor parts; the vectors below are read
    // that way.
    const auto counts = [&] {
        return std::vector<int>{probe->Count("enter:Zone"), probe->Count("exit:Zone"), probe->Count("hit:Floor"),
                                probe->Count("part:Floor")};
    };
    ASSERT_EQ(counts(), (std::vector<int>{1, 0, 1, 0}));
    floor->transform()->SetLocalScale({3, 1, 3});
    // The zone becomes 4 x 3 x 4 m around y = 0.5, so it still holds the ball throughout.
    zone->transform()->SetLocalScale({2, 1.5f, 2});
    Steps(10);
    EXPECT_EQ(counts(), (std::vector<int>{1, 0, 1, 0})) << ::testing::PrintToString(probe->log);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    RaycastHit hit;
    // The floor was 2 m to each side and is now 6 m, so a hit at x = 5 shows that the new shape is
    // in use and the steady counts are not due to a missed resize.
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->name(), "Floor");
    // The zone now spans y = 2.5 to 3.5 while the ball's top is at y = 1, so this overlap truly
    // ends; the floor contact must stay as it was.
    zone->transform()->SetPosition({0, 3, 0});
    zone->transform()->SetLocalScale({1, 0.5f, 1});
    Steps(2);
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 0}));
}

// Here the collider belongs to a body on its parent, so a scale set on the body's object has to
// reach the child's shape.
TEST_F(PhysicsTest, ABodysChildColliderFollowsItsScaleAndCentre) {
    auto* car = GameObject::Create("Car");
    car->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* shell = GameObject::Create("Shell", car->transform());
    shell->AddComponent<BoxCollider>()->size = {2, 2, 2};
    Steps(2);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({2.5f, 10, 0}, Vector3::down(), hit));
    // The shell's half width goes from 1 to 3 m and its top from y = 1 to y = 2, which brings x =
    // 2.5 inside.
    car->transform()->SetLocalScale({3, 2, 1});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({2.5f, 10, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    EXPECT_EQ(hit.collider->name(), "Shell");
    shell->GetComponent<BoxCollider>()->center = {0, 0, 2};   // 2 m forward, scaled to 2 m
    Steps(1);
    // The moved box spans z = 1 to 3, so its old place must be empty and z = 2.5 must hit.
    EXPECT_FALSE(Physics::Raycast({0, 10, -0.5f}, Vector3::down(), hit));
    ASSERT_TRUE(Physics::Raycast({0, 10, 2.5f}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->name(), "Shell");
}

TEST_F(PhysicsTest, RayHitsTheFirstCollider) {
    // Created before the nearer box, so a result in order of creation would be wrong.
    Box("Far", Vector3(0, 0, 10), Vector3(2, 2, 2));
    Box("Near", Vector3(0, 0, 5), Vector3(2, 2, 2));
    Box("Gate", Vector3(0, 0, 2), Vector3(2, 2, 0.2f), true);
    RaycastHit hit;
    // The trigger at z = 2 is skipped by default. The first solid face is at z = 4, since the box
    // is centred at 5 with a half depth of 1.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, true));
    EXPECT_EQ(hit.collider->name(), "Gate");
    // A limit of 3.5 m ends short of the face at 4 m.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 3.5f));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::back(), hit));
    // A zero direction gives no hit instead of an undefined ray.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::zero(), hit));
    const auto all = Physics::RaycastAll(Vector3::zero(), Vector3::forward());
    ASSERT_EQ(all.size(), 2u);
    // Nearest first, with the trigger left out here as well.
    EXPECT_EQ(all[1].collider->name(), "Far");
}

TEST_F(PhysicsTest, ParallelRaysHitWhatSingleRaysHit) {
    // Boxes turned and scaled, a kinematic body of two boxes (a car), a ball, a trigger and a
    // box holding some of the origins: the closed-form box test and the shared broadphase
    // query must agree with Bullet's own ray test ray by ray.
    Box("Wall", Vector3(0, 0, 12), Vector3(6, 3, 0.5f))->transform()->SetRotation(Quaternion::Euler(0, 35, 0));
    Box("Post", Vector3(3, 0, 6), Vector3(0.4f, 4, 0.4f))->transform()->SetLocalScale(Vector3(1, 1, 2));
    Box("Zone", Vector3(0, 0, 3), Vector3(8, 8, 0.5f), true);
    // Holds the origins at x = -3.5, -3 and -2.5, so some rays start inside a box.
    Box("Shell", Vector3(-3, 0, 0), Vector3(1.5f, 1.5f, 1.5f));
    Ball("Ball", Vector3(-1.5f, 0, 8), 0.8f)->SetKinematic(true);
    auto* car = GameObject::Create("Car");
    car->transform()->SetPositionAndRotation(Vector3(1.5f, 0, 9), Quaternion::Euler(0, -20, 0));
    car->AddComponent<Rigidbody>()->SetKinematic(true);
    for (float z : {-1.0f, 1.0f}) {
        auto* part = GameObject::Create(z < 0 ? "Rear" : "Front", car->transform());
        part->transform()->SetLocalPosition(Vector3(0, 0.3f * z, z));
        part->AddComponent<BoxCollider>()->size = Vector3(1.8f, 1.2f, 2);
    }
    Steps(2);

    // Turning down the car's rear box must let the ray go on to whatever lies behind it, not end
    // it as a miss.
    const PhysicsWorld::HitFilter notRear = [](const Collider& c) { return c.name() != "Rear"; };
    for (const Vector3& direction : {Vector3::forward(), Vector3(0.3f, 0.1f, 1), Vector3(-1, 0, 0.2f), Vector3::back()}) {
        for (const PhysicsWorld::HitFilter* filter : {static_cast<const PhysicsWorld::HitFilter*>(nullptr), &notRear}) {
            std::vector<Vector3> origins;
            // Fifteen origins from -3.5 to 3.5, at slightly different heights so the rays do not
            // all lie in one level plane.
            for (float x = -3.5f; x <= 3.5f; x += 0.5f) origins.push_back(Vector3(x, x * 0.1f, -0.5f));
            std::vector<RaycastHit> hits(origins.size());
            // A vector of bool packs its values into bits and has no bool array to point at, so a
            // plain array is used.
            std::unique_ptr<bool[]> found(new bool[origins.size()]);
            const PhysicsWorld::HitFilter none;
            const PhysicsWorld::HitFilter& use = filter ? *filter : none;
            physics.RaycastParallel(origins, direction, 30, hits, {found.get(), origins.size()}, false, use);
            int hitCount = 0;
            for (std::size_t i = 0; i < origins.size(); ++i) {
                SCOPED_TRACE("origin " + std::to_string(origins[i].x) + (filter ? ", filtered" : ""));
                RaycastHit single;
                const bool expected = physics.Raycast(origins[i], direction, single, 30, false, use);
                ASSERT_EQ(found[i], expected);
                // When both report a miss, the hit entry has no agreed content and is not
                // compared.
                if (!expected) continue;
                ++hitCount;
                EXPECT_EQ(hits[i].collider, single.collider);
                // Bullet's own cast iterates to within a centimetre or so; ours is exact. At an
                // edge either face's normal is right, so only its side is checked.
                EXPECT_NEAR(hits[i].distance, single.distance, 2e-2f);
                EXPECT_NEAR(hits[i].normal.magnitude(), 1.0f, 1e-4f);
                EXPECT_LT(Vector3::Dot(hits[i].normal, direction), 0.0f);
                EXPECT_EQ(hits[i].rigidbody, single.rigidbody);
            }
            // Guards against a comparison of nothing but misses. Other directions may leave the
            // scene quickly, so only forward rays have a minimum.
            if (direction == Vector3::forward()) {
                EXPECT_GT(hitCount, 8);
            }
        }
    }
    RaycastHit hit;
    // Starts as true, so the call itself must write false even when there are no origins.
    bool found = true;
    physics.RaycastParallel({}, Vector3::forward(), 30, {&hit, 1}, {&found, 1});
    EXPECT_FALSE(found);
    const Vector3 origin = Vector3::zero();
    physics.RaycastParallel({&origin, 1}, Vector3::zero(), 30, {&hit, 1}, {&found, 1});
    EXPECT_FALSE(found);
}

TEST_F(PhysicsTest, KinematicBodyStaysPutAndKeepsItsSavedVelocity) {
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(200, 1, 200));
    Rigidbody* body = Ball("Car", Vector3(0, 0.5f, 0));
    body->SetVelocity(Vector3(0, 0, 8));
    Steps(10);
    const Vector3 saved = body->velocity();
    EXPECT_NEAR(saved.z, 8.0f, 0.5f);
    body->SetKinematic(true);
    const Vector3 frozenAt = body->transform()->position();
    // One second at the saved 8 m/s would carry a moving body about 8 m, so any leak of that
    // velocity would show.
    Steps(50);
    EXPECT_NEAR((body->transform()->position() - frozenAt).magnitude(), 0.0f, 1e-5f);
    EXPECT_EQ(body->velocity(), saved);   // readable while frozen...
    body->gameObject()->SetActive(false); // ...and across a hide
    body->gameObject()->SetActive(true);
    body->SetKinematic(false);
    body->SetVelocity(saved);
    // Half a second at 8 m/s is 4 m; the 2.5 m asked for leaves room for friction.
    Steps(25);
    EXPECT_GT(body->transform()->position().z, frozenAt.z + 2.5f);   // rolling costs a little
}

TEST_F(PhysicsTest, KinematicBodyPushesADynamicOneAndReportsTheContact) {
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(200, 1, 200));
    Rigidbody* pusher = Ball("Pusher", Vector3(0, 0.5f, 0));
    pusher->SetKinematic(true);
    Rigidbody* ball = Ball("Ball", Vector3(0, 0.5f, 3));
    auto* probe = ball->gameObject()->AddComponent<ContactProbe>();
    for (int i = 0; i < 50; ++i) {
        // Each target is 0.1 m past the current position, so a step must follow before the next
        // one is worked out. Over 50 steps the pusher covers 5 m and touches the ball near z = 2.
        pusher->MovePosition(pusher->transform()->position() + Vector3(0, 0, 0.1f));
        Steps(1);
    }
    EXPECT_GE(probe->Count("hit:Pusher"), 1);
    EXPECT_GT(ball->transform()->position().z, 5.5f);
    // The pusher arrives exactly: meeting the ball must not hold a kinematic body back.
    EXPECT_NEAR(pusher->transform()->position().z, 5.0f, 1e-3f);
}

TEST_F(PhysicsTest, ChildCollidersMakeOneCompoundBody) {
    Box("Ground", Vector3(0, -0.5f, 0), Vector3(50, 1, 50));
    auto* root = GameObject::Create("Cart");
    root->transform()->SetPosition(Vector3(0, 2, 0));
    auto* body = root->AddComponent<Rigidbody>();
    // Equal boxes on both sides keep the cart balanced, so it should land level and not drift
    // along X.
    for (float x : {-2.0f, 2.0f}) {
        auto* child = GameObject::Create(x < 0 ? "Left" : "Right", root->transform());
        child->transform()->SetLocalPosition(Vector3(x, 0, 0));
        child->AddComponent<BoxCollider>()->size = Vector3(1, 1, 1);
    }
    Steps(100);
    // The two colliders join the parent's body and do not make bodies of their own.
    EXPECT_EQ(physics.bodyCount(), 1u);
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(root->transform()->position().x, 0.0f, 0.01f);
    EXPECT_GT(Vector3::Dot(root->transform()->up(), Vector3::up()), 0.999f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(2, 5, 0), Vector3::down(), hit));
    EXPECT_EQ(hit.collider->name(), "Right");
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(hit.collider->attachedRigidbody(), body);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
    // Losing the body leaves the children as static geometry where they stand.
    Destroy(body);
    Steps(1);
    EXPECT_EQ(physics.bodyCount(), 0u);
    ASSERT_TRUE(Physics::Raycast(Vector3(-2, 5, 0), Vector3::down(), hit));
    EXPECT_EQ(hit.collider->name(), "Left");
    EXPECT_EQ(hit.collider->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, TorqueAndSpinFollowOurRotationConvention) {
    // Our quaternions and Bullet's rotate a vector with the same numbers.
    const Quaternion q = Quaternion::Euler(10, 70, -30);
    const Vector3 v(0.3f, -1.2f, 2.0f);
    const Vector3 ours = q * v;
    const Vector3 theirs = FromBt(quatRotate(ToBt(q), ToBt(v)));
    EXPECT_NEAR((ours - theirs).magnitude(), 0.0f, 1e-5f);

    Rigidbody* body = Ball("Top", Vector3::zero());
    body->SetUseGravity(false);
    // With no drag and no contact the spin stays constant, so 50 steps of 0.02 s make the full
    // quarter turn.
    body->SetAngularDrag(0);
    body->SetAngularVelocity(Vector3(0, Mathf::PI / 2, 0));   // a quarter turn a second about +Y
    Steps(50);
    const Vector3 expected = Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward();
    EXPECT_NEAR((body->transform()->forward() - expected).magnitude(), 0.0f, 0.02f);
    EXPECT_GT(body->transform()->forward().x, 0.99f);   // turning about +Y heads right
}

// Force and Acceleration are spread over the step time, while Impulse and VelocityChange act at
// once; Force and Impulse are divided by mass. The expected speeds are 0.1, 0.2, 5 and 10 m/s.
TEST_F(PhysicsTest, ForceModesAndPausedTime) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;   // after one step, mass 2, push 10 along +X
    } cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
                 {ForceMode::Acceleration, 10.0f * 0.02f},
                 {ForceMode::Impulse, 10.0f / 2},
                 {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        Rigidbody* body = Ball("B", Vector3::zero());
        body->SetUseGravity(false);
        body->SetMass(2);
        body->AddForce(Vector3(10, 0, 0), c.mode);
        // Steps the world directly, exactly once, because a second step would add to the speed or
        // let the body move on.
        physics.Step(0.02f);
        EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-3f) << int(c.mode);
        Destroy(body->gameObject());
        Steps(1);
    }
    Rigidbody* body = Ball("Falling", Vector3(0, 10, 0));
    body->SetMass(-3);   // refused
    EXPECT_EQ(body->mass(), 1.0f);
    Time::SetTimeScale(0);
    Steps(20);
    // Compared exactly: with the time scale at 0 not even a tiny fall is allowed.
    EXPECT_EQ(body->transform()->position().y, 10.0f);
    Time::SetTimeScale(1);
    Steps(20);
    // 0.4 s of free fall is about 0.8 m, well past the 0.5 m asked for.
    EXPECT_LT(body->transform()->position().y, 9.5f);
}

TEST_F(PhysicsTest, SceneUnloadLeavesNoBodiesBehind) {
    engine.scenes().Register("a", 0, [] {
        Box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
        Box("Zone", Vector3(0, 0.5f, 0), Vector3(2, 2, 2), true);
        Ball("Ball", Vector3(0, 0.5f, 0));
    });
    // An empty scene, so whatever is counted after the switch was left by the first one.
    engine.scenes().Register("b", 1, [] {});
    SceneManager::LoadScene("a");
    Steps(5);
    EXPECT_EQ(physics.colliderCount(), 3u);
    // The ball rests on the ground inside the zone, so the unload happens while pairs are live.
    EXPECT_GT(physics.touchingPairCount(), 0u);
    SceneManager::LoadScene("b");
    Steps(2);
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_EQ(physics.bodyCount(), 0u);
    EXPECT_EQ(physics.touchingPairCount(), 0u);
    // Asks Bullet's own world as well, since the wrapper's counts could be zero while an object
    // was still registered there.
    EXPECT_EQ(physics.bullet().getNumCollisionObjects(), 0);
}

} // namespace
} // namespace rs::test
