#include <cmath>
#include <limits>

#include "game/stations/Blades.h"
#include "game/stations/CamRotate.h"
#include "game/stations/CoinsRotator.h"
#include "game/stations/DestroyObject.h"
#include "game/stations/KeyboardDriveInput.h"
#include "platform/core/Mathf.h"
#include "game/stations/StationsFixture.h"

namespace rs::test {
namespace {

class WorldBehaviours : public StationsTest {};

float AngleBetween(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }

TEST_F(WorldBehaviours, SpinnerTurns600DegreesPerSecondAboutAWorldAxisInPlace) {
    struct Case {
        float fps;
        RotateDirection direction;
        Vector3 axis;
    } cases[] = {
        {30.0f, RotateDirection::Up, {0, 1, 0}},        // 20 degrees a frame
        {60.0f, RotateDirection::Left, {-1, 0, 0}},     // 10
        {45.0f, RotateDirection::Forward, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        // Tilted and off-centre, with a pivot elsewhere: the spin is still about the world axis
        // through the part itself.
        const Quaternion tilt = Quaternion::Euler(30.0f, 40.0f, 10.0f);
        GameObject* elsewhere = GameObject::Create("Elsewhere");
        elsewhere->transform()->SetPosition({10, 0, 0});
        Blades* blades = Make<Blades>("Brush", [&](Blades& b) {
            b.rotateDirection = c.direction;
            b.centerpoint = elsewhere->transform();
            b.transform()->SetPositionAndRotation({1, 2, 3}, tilt);
        });
        const float dt = 1.0f / c.fps;
        Step(dt);
        const float perFrame = 600.0f * dt;
        EXPECT_LT(AngleBetween(blades->transform()->rotation(), Quaternion::AngleAxis(perFrame, c.axis) * tilt), 0.05f);
        EXPECT_LT((blades->transform()->position() - Vector3(1, 2, 3)).magnitude(), 1e-4f);
        EXPECT_EQ(blades->centerpoint.get(), blades->transform());

        // A second in frames of this rate adds up to 600 degrees (= 240 past a full turn).
        const int frames = int(std::lround(c.fps)) - 1;
        Steps(frames, dt);
        EXPECT_LT(AngleBetween(blades->transform()->rotation(), Quaternion::AngleAxis(600.0f, c.axis) * tilt), 0.2f);
        Destroy(blades->gameObject());
        Destroy(elsewhere);
        Step(dt);
    }
}

TEST_F(WorldBehaviours, CoinRingTurnsOnlyTheChildrenItHadAtStart) {
    CoinsRotator* ring = Make<CoinsRotator>("Ring", [](CoinsRotator& r) {
        for (int i = 0; i < 3; ++i) {
            GameObject* coin = GameObject::Create("Coin", r.transform());
            coin->transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 20.0f * float(i)));
        }
    });
    Step(0.1f);
    ASSERT_EQ(ring->coins.size(), 3u);
    GameObject* late = GameObject::Create("Late", ring->transform());
    Step(0.1f);
    for (int i = 0; i < 3; ++i) {
        // 100 degrees a second about each coin's own up axis: 20 degrees after 0.2 s.
        const Quaternion expected = Quaternion::Euler(0.0f, 0.0f, 20.0f * float(i)) * Quaternion::AngleAxis(20.0f, Vector3::up());
        EXPECT_LT(AngleBetween(ring->coins[std::size_t(i)]->localRotation(), expected), 0.05f) << i;
    }
    EXPECT_LT(AngleBetween(late->transform()->localRotation(), Quaternion::identity()), 1e-3f);

    // A coin taken away leaves the others turning.
    Destroy(ring->coins[0]->gameObject());
    Step(0.1f);
    Step(0.1f);
    EXPECT_FALSE(ring->coins[0]);
    EXPECT_TRUE(ring->coins[1]);
}

TEST_F(WorldBehaviours, TurntableIgnoresTheTouchDownFrameThenFollowsTheDrag) {
    GameObject* rig = GameObject::Create("Rig");
    GameObject* pivot = GameObject::Create("Pivot");
    CamRotate* cam = Make<CamRotate>("Turntable", [&](CamRotate& c) {
        c.camObj = rig->transform();
        c.target = pivot->transform();
        c.speed = 30.0f;
    });
    // Idle: the pivot turns at `speed`, the rig eases after it.
    Steps(6, 0.05f);
    EXPECT_NEAR(Yaw(pivot->transform()), 9.0f, 0.01f);
    EXPECT_GT(Yaw(rig->transform()), 0.0f);
    EXPECT_LT(Yaw(rig->transform()), 9.0f);

    const float before = Yaw(pivot->transform());
    PointerDown({100, 100});
    PointerMove({300, 100});   // lands and moves in one frame: still only the landing counts
    Step(0.05f);
    EXPECT_NEAR(Yaw(pivot->transform()), before, 1e-3f);
    EXPECT_EQ(cam->prevPos.x, 300.0f);

    PointerMove({350, 400});   // 50 px right: 10 degrees; the vertical part does nothing
    Step(0.05f);
    EXPECT_NEAR(Yaw(pivot->transform()), before + 10.0f, 0.01f);
    Step(0.05f);   // held still: neither drag nor idle turn
    EXPECT_NEAR(Yaw(pivot->transform()), before + 10.0f, 0.01f);
    // Let go: from that very frame it is idle again, 1.5 degrees a 0.05 s frame.
    PointerUp({350, 400});
    Steps(2, 0.05f);
    EXPECT_NEAR(Yaw(pivot->transform()), before + 10.0f + 3.0f, 0.01f);
}

TEST_F(WorldBehaviours, SelfRemovalWaitsItsTimeInGameSeconds) {
    struct Case {
        float time;
        float gone;       // seconds after start, within one frame
        bool warns;
    } cases[] = {
        {1.0f, 1.0f, false},
        {0.0f, 0.0f, false},
        {-2.0f, 0.0f, false},
        {std::numeric_limits<float>::quiet_NaN(), 3.0f, true},
        {std::numeric_limits<float>::infinity(), 3.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        Log::ClearCapture();
        DestroyObject* d = Make<DestroyObject>("Puff", [&](DestroyObject& o) { o.time = c.time; });
        Ref<GameObject> object = d->gameObject();
        const double start = Time::timeAsDouble();
        Step(0.02f);
        while (object && Time::timeAsDouble() - start < 10.0) Step(0.02f);
        EXPECT_FALSE(object);
        // Counted from the first frame (when it started), removed in the frame its time came due.
        EXPECT_NEAR(Time::timeAsDouble() - start, double(c.gone) + 0.02, 0.021);
        EXPECT_EQ(WarningsContaining("DestroyObject") > 0, c.warns);
    }
    // Paused game time holds it.
    DestroyObject* d = Make<DestroyObject>("Puff", [](DestroyObject& o) { o.time = 0.5f; });
    Ref<GameObject> object = d->gameObject();
    Step(0.1f);
    Time::SetTimeScale(0.0f);
    Steps(60, 0.1f);
    EXPECT_TRUE(object);
    Time::SetTimeScale(1.0f);
    Steps(5, 0.1f);
    EXPECT_FALSE(object);
}

class KeyboardMirror : public StationsTest {
protected:
    KeyboardMirror() {
        for (int i = 0; i < 5; ++i) buttons[i] = Make<DriveButton>("Button" + std::to_string(i));
        mirror = Make<KeyboardDriveInput>("Keys", [this](KeyboardDriveInput& k) {
            k.raceButton = buttons[0];
            k.brakeButton = buttons[1];
            k.leftButton = buttons[2];
            k.rightButton = buttons[3];
            k.nitroButton = buttons[4];
        });
        Step();
    }
    void Key(KeyCode key, bool down) {
        Input::QueueKey(key, down);
        Step();
    }
    DriveButton* buttons[5] = {};
    KeyboardDriveInput* mirror = nullptr;
};

TEST_F(KeyboardMirror, EachKeyPressesItsButtonAndReleasesItOnUp) {
    struct Case {
        KeyCode key;
        int button;
    } cases[] = {
        {KeyCode::W, 0}, {KeyCode::UpArrow, 0},   {KeyCode::S, 1}, {KeyCode::DownArrow, 1},   {KeyCode::A, 2},
        {KeyCode::LeftArrow, 2}, {KeyCode::D, 3}, {KeyCode::RightArrow, 3}, {KeyCode::F, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KeyCodeName(c.key));
        Key(c.key, true);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(buttons[i]->pressed, i == c.button) << i;
        Step();   // held: stays pressed
        EXPECT_TRUE(buttons[c.button]->pressed);
        Key(c.key, false);
        EXPECT_FALSE(buttons[c.button]->pressed);
    }
    // Space and other keys are not driving buttons.
    Key(KeyCode::Space, true);
    for (DriveButton* b : buttons) EXPECT_FALSE(b->pressed);
}

TEST_F(KeyboardMirror, ReleasingEitherOfTwoHeldKeysReleasesTheButton) {
    Key(KeyCode::W, true);
    Key(KeyCode::UpArrow, true);
    EXPECT_TRUE(buttons[0]->pressed);
    Key(KeyCode::UpArrow, false);
    EXPECT_FALSE(buttons[0]->pressed);
    // Only a new key-down presses it again; the still-held W does not.
    Step();
    EXPECT_FALSE(buttons[0]->pressed);
    // Down and up of different keys in one frame: the down wins.
    Input::QueueKey(KeyCode::UpArrow, true);
    Input::QueueKey(KeyCode::W, false);
    Step();
    EXPECT_TRUE(buttons[0]->pressed);
}

TEST_F(KeyboardMirror, DoesNothingWithoutAKeyboardAndSurvivesAMissingButton) {
    Input::SetHasKeyboard(false);
    Key(KeyCode::W, true);
    EXPECT_FALSE(buttons[0]->pressed);
    buttons[1]->pressed = true;   // a finger on the brake
    Key(KeyCode::S, false);
    EXPECT_TRUE(buttons[1]->pressed);

    Input::SetHasKeyboard(true);
    Destroy(buttons[2]->gameObject());
    Step();
    Key(KeyCode::A, true);
    Key(KeyCode::F, true);
    EXPECT_TRUE(buttons[4]->pressed);
}

} // namespace
} // namespace rs::test
