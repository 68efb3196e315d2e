// The wash bay's sequence: its length in frames and seconds for both washes, the overlays it
// drives, the brushes' approach, and the wash choice that pays for it.

#include <cmath>
#include <vector>

#include "game/gameplay/GameplayFixture.h"
#include "game/stations/WashStoreHandler.h"
#include "platform/core/Recorder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Toast.h"

namespace rs::test {
namespace {

class WashTest : public GameplayTest {
protected:
    WashTest() {
        engine.AddSystem(&physics);
        Toast::Reset();
        levels[0].type = LevelType::Wash;
    }
    ~WashTest() override {
        engine.world().DestroyAll();
        engine.RemoveSystem(&physics);
        Toast::Reset();
    }

    // A level on the wash spot with a bay whose rig is three bare brushes, parked and waiting
    // for the wash choice.
    void ParkAtTheBay(int coins) {
        StartLevel(1, 0, coins);
        {
            BuildScope build;
            GameObject* bay = GameObject::Create("WashBay");
            wash = bay->AddComponent<WashStoreHandler>();
            wash->SetEnabled(false);
            gm->serviceStations.push_back(bay);
            gm->dirtMat = Material::Create("Dirt", ShaderKind::Transparent, {0.4f, 0.3f, 0.2f, 0.6f});
            gm->soapMat = Material::Create("Soap", ShaderKind::Transparent, {0.9f, 0.9f, 1.0f, 0.0f});
            gm->blackScreen = Img("BlackScreen");
            wash->blackScreenColor = {0.1f, 0.2f, 0.3f, 0.0f};
        }
        gm->levelInfo->serviceStationNumber = 0;
        Frames(1);
        gm->DirtParking();
    }

    Engine& Eng() { return engine; }

    PhysicsWorld physics;
    WashStoreHandler* wash = nullptr;
};

struct Timing {
    int option;
    float fps;
    int blinkFrames;   // frames of per-frame steps: blinks and the brush approach
    float seconds;     // one-second waits
    int sharedFrames;  // blinks after the first start on the frame their wait ends
};

class WashTiming : public WashTest, public ::testing::WithParamInterface<Timing> {};

// Per-frame steps count frames whatever the frame rate; the waits count game time.
TEST_P(WashTiming, WinsAfterItsFramesAndSeconds) {
    const Timing t = GetParam();
    ParkAtTheBay(100);
    const float dt = 1.0f / t.fps;
    const uint64_t started = Time::frameCount();
    gm->CleaningOption(t.option);
    ASSERT_TRUE(wash->enabled());
    const uint64_t won = FrameWhen([&] { return gm->isGameOver; }, 5000, dt);
    ASSERT_NE(won, 0u) << "the wash never won the level";
    // A wait resumes during its last frame and the blink after it takes its first step at the
    // end of that same frame, so each later blink shares one frame with the wait before it.
    const int expected = t.blinkFrames + int(std::lround(t.seconds * t.fps)) - t.sharedFrames;
    EXPECT_EQ(int(won - started), expected);
    EXPECT_TRUE(wash->sequenceFinished());
}

INSTANTIATE_TEST_SUITE_P(Washes, WashTiming,
                         ::testing::Values(Timing{0, 60.0f, 240, 10.0f, 1}, Timing{1, 60.0f, 340, 14.0f, 2},
                                           Timing{0, 30.0f, 240, 10.0f, 1}, Timing{1, 30.0f, 340, 14.0f, 2}));

struct Sample {
    float dirt, soap, fade;
};

// Every change of the overlays and the fade, in order, over the whole wash.
std::vector<Sample> Changes(WashTest& test, GameManager& gm, const std::function<void()>& frame) {
    std::vector<Sample> out;
    auto now = [&] {
        return Sample{gm.dirtMat->color.a, gm.soapMat->color.a, gm.blackScreen->color.a};
    };
    Sample last = now();
    for (int i = 0; i < 1400 && !gm.isGameOver; ++i) {
        frame();
        const Sample s = now();
        // The fade moves every frame of a blink; keep only its peaks and its returns to 0.
        const bool overlays = s.dirt != last.dirt || s.soap != last.soap;
        const bool fadeEdge = s.fade != last.fade && (s.fade == 1.0f || s.fade == 0.0f);
        if (overlays || fadeEdge) out.push_back(s);
        last = s;
    }
    (void)test;
    return out;
}

TEST_F(WashTest, OverlaysAndBlinksFollowTheWash) {
    struct Case {
        int option;
        std::vector<Sample> expected;
    };
    const std::vector<Case> cases{
        // Without foam the soap jumps in at 0.75 under the brushes; the dirt first looks dirtier.
        // (The last overlay step of a pass shares its frame with the next blink's first step.)
        {0, {{0.6f, 0, 1}, {0.6f, 0, 0}, {0.75f, 0, 0}, {0.5f, 0, 0}, {0.25f, 0, 0}, {0, 0, 0.02f}, {0, 0, 1}, {0, 0, 0},
             {0, 0.75f, 0}, {0, 0.5f, 0}, {0, 0.25f, 0}, {0, 0, 0}}},
        {1, {{0.6f, 0, 1}, {0.6f, 0, 0}, {0.75f, 0, 0}, {0.5f, 0, 0}, {0.25f, 0, 0}, {0, 0, 0.02f}, {0, 0, 1}, {0, 0, 0},
             {0, 0.25f, 0}, {0, 0.5f, 0}, {0, 0.75f, 0}, {0, 1, 0.02f}, {0, 1, 1}, {0, 1, 0},
             {0, 0.75f, 0}, {0, 0.5f, 0}, {0, 0.25f, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        ParkAtTheBay(100);
        gm->CleaningOption(c.option);
        int fadedFrames = 0;
        const std::vector<Sample> got = Changes(*this, *gm, [&] {
            Frames(1);
            fadedFrames += gm->blackScreen->color.a > 0.0f;
        });
        // Every blink is 100 steps: 99 frames with some fade, the 100th back to clear.
        EXPECT_EQ(fadedFrames, 99 * (c.option == 1 ? 3 : 2));
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(got[i].dirt, c.expected[i].dirt);
            EXPECT_FLOAT_EQ(got[i].soap, c.expected[i].soap);
            EXPECT_FLOAT_EQ(got[i].fade, c.expected[i].fade);
        }
        // The stored colour stays; only alpha is driven.
        EXPECT_FLOAT_EQ(gm->dirtMat->color.r, 0.4f);
        EXPECT_FLOAT_EQ(gm->blackScreen->color.b, 0.3f);
        engine.world().DestroyAll();
        Frames(1);
    }
}

TEST_F(WashTest, RunsOnceHoweverOftenItIsEnabled) {
    ParkAtTheBay(100);
    const uint64_t started = Time::frameCount();
    gm->CleaningOption(0);
    Frames(30);
    wash->SetEnabled(false);
    wash->SetEnabled(true);
    gm->CleaningOption(1);   // a second choice can't slip in while it runs
    EXPECT_EQ(Coins(), 80);
    EXPECT_FALSE(wash->shineWash);
    ASSERT_NE(FrameWhen([&] { return gm->isGameOver; }, 1000), 0u);
    // The re-enabling started nothing: the wash ends on its own last frame, not later.
    EXPECT_EQ(Time::frameCount() - started, 239u + 600u);
}

struct Approach {
    const char* what;
    int brush;            // 1..3
    float distance;       // from the brush to the collider's face along its ray
    float expectedMove;   // how far it ends from where it started
};

class BrushApproach : public WashTest, public ::testing::WithParamInterface<Approach> {};

// Each brush closes in along its own ray by 0.03 (front) or 0.01 (roof, bonnet) per step for 40
// steps: a far target is left short, a near one reached and held.
TEST_P(BrushApproach, StopsAtItsTargetOrItsLimit) {
    const Approach a = GetParam();
    Transform* parent = nullptr;
    Transform* brushes[3]{};
    {
        BuildScope build;
        GameObject* rig = GameObject::Create("Rig");
        rig->transform()->SetPosition({10.0f, 0.0f, 0.0f});
        rig->transform()->SetRotation(Quaternion::Euler({0.0f, 30.0f, 0.0f}));
        parent = rig->transform();
        for (int i = 0; i < 3; ++i) brushes[i] = GameObject::Create("Brush", parent)->transform();
        // Front brush turned so its right axis is the parent's -Z; the bonnet brush upside down.
        brushes[0]->SetLocalRotation(Quaternion::Euler({0.0f, 90.0f, 0.0f}));
        brushes[0]->SetLocalPosition({-3.0f, 1.0f, 5.0f});
        brushes[1]->SetLocalPosition({0.0f, 3.0f, 0.0f});
        brushes[2]->SetLocalRotation(Quaternion::Euler({0.0f, 0.0f, 180.0f}));
        brushes[2]->SetLocalPosition({3.0f, 3.0f, 2.0f});
        if (a.distance > 0.0f) {
            GameObject* car = GameObject::Create("Car", parent);
            auto* box = car->AddComponent<BoxCollider>();
            box->size = {1.0f, 1.0f, 1.0f};
            const Vector3 start = brushes[a.brush - 1]->localPosition();
            // Its near face `distance` away along that brush's ray, clear of the other two rays.
            car->transform()->SetLocalPosition(a.brush == 1 ? Vector3(start.x, 1.0f, start.z - a.distance - 0.5f)
                                                            : Vector3(start.x, start.y - a.distance - 0.5f, start.z));
        }
        wash = GameObject::Create("Wash")->AddComponent<WashStoreHandler>();
        wash->cleaner1 = brushes[0];
        wash->cleaner2 = brushes[1];
        wash->cleaner3 = brushes[2];
        wash->SetEnabled(false);
    }
    Frames(1);
    Vector3 starts[3];
    for (int i = 0; i < 3; ++i) starts[i] = brushes[i]->localPosition();
    wash->SetEnabled(true);
    ASSERT_NE(FrameWhen([&] { return wash->sequenceFinished(); }, 2000), 0u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const float moved = Vector3::Distance(starts[i], brushes[i]->localPosition());
        EXPECT_NEAR(moved, i + 1 == a.brush ? a.expectedMove : 0.0f, 1e-3f) << a.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Brushes, BrushApproach,
    ::testing::Values(Approach{"front, near: reached", 1, 0.9f, 0.9f}, Approach{"front, far: 1.2 short", 1, 2.0f, 1.2f},
                      Approach{"roof, near: reached", 2, 0.3f, 0.3f}, Approach{"roof, far: 0.4 short", 2, 1.0f, 0.4f},
                      Approach{"bonnet, near: reached", 3, 0.25f, 0.25f},
                      Approach{"bonnet, far: 0.4 short", 3, 3.0f, 0.4f}, Approach{"nothing hit: stays", 1, 0.0f, 0.0f}));

TEST_F(WashTest, ChoosingAWashPaysOrRefuses) {
    struct Case {
        int coins, option;
        bool sold;
        int coinsAfter;
    };
    for (const Case c : {Case{50, 1, true, 0}, Case{49, 1, false, 49}, Case{49, 0, true, 29}, Case{19, 0, false, 19},
                         Case{20, 0, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, option " << c.option);
        Toast::Reset();
        Recorder::Clear();
        ParkAtTheBay(c.coins);
        EXPECT_TRUE(Shown(gm->cleaningOptionPanel));
        EXPECT_FALSE(Shown(gm->levelInfo->parkingPoint));
        gm->CleaningOption(c.option);
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(wash->enabled(), c.sold);
        EXPECT_EQ(Shown(gm->cleaningOptionPanel), !c.sold);
        const auto toasts = Recorder::Peek("toasts");
        if (c.sold) {
            EXPECT_TRUE(toasts.empty());
            EXPECT_EQ(wash->shineWash, c.option == 1);
            EXPECT_EQ(gm->coinsTextGameplay->text(), std::to_string(c.coinsAfter));
        } else {
            ASSERT_EQ(toasts.size(), 1u);
            EXPECT_NE(toasts[0].dump().find("Not Enough Coins"), std::string::npos);
        }
        engine.world().DestroyAll();
        Frames(1);
    }
}

TEST_F(WashTest, AWashThatCannotStartIsNotSold) {
    ParkAtTheBay(100);
    gm->levelInfo->serviceStationNumber = 5;   // no such bay
    gm->CleaningOption(1);
    gm->CleaningOption(7);                     // no such wash
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(Shown(gm->cleaningOptionPanel));
    EXPECT_FALSE(wash->enabled());
}

} // namespace
} // namespace rs::test
