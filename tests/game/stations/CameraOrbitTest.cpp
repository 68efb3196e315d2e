#include <cmath>

#include "game/stations/CameraOrbit.h"
#include "game/stations/CameraRotate.h"
#include "game/stations/StationsFixture.h"
#include "platform/core/Mathf.h"
#include "platform/store/Prefs.h"

namespace rs::test {
namespace {

// A paint tool with its screen painter on one object, as the painting kit lays them out.
class ViewCameras : public StationsTest {
protected:
    ViewCameras() {
        BuildScope build;
        GameObject* brush = GameObject::Create("Brush");
        tool = brush->AddComponent<FakePaintTool>();
        painter = brush->AddComponent<FakeScreenPainter>();
        car = GameObject::Create("PaintableCar")->transform();
        car->SetPosition({5, 0, -3});
        hand = GameObject::Create("TutorialHand");
    }

    CameraOrbit* MakeOrbit(float xRot = -30.0f) {
        return Make<CameraOrbit>("FollowCamera", [&](CameraOrbit& o) {
            o.xRot = xRot;
            o.target = car;
            o.tutorialHand = hand;
            o.paintTools = {Ref<Component>(tool)};
        });
    }
    CameraRotate* MakeRotate(bool isMainMenu) {
        return Make<CameraRotate>("ShowroomCamera", [&](CameraRotate& r) {
            r.isMainMenu = isMainMenu;
            r.targetObject = car;
            r.paintTools = {Ref<Component>(tool)};
        });
    }
    // Elevation of the camera above the target's horizontal plane, degrees.
    static float Elevation(const Transform* cam, const Transform* target) {
        const Vector3 d = cam->position() - target->position();
        return std::asin(d.y / d.magnitude()) * Mathf::Rad2Deg;
    }
    // Steps until the painter comes back on; the seconds from now it took.
    double SecondsUntilPaintBack() {
        const double from = Time::timeAsDouble();
        for (int i = 0; i < 600 && !painter->canPaint; ++i) Step();
        return Time::timeAsDouble() - from;
    }

    FakePaintTool* tool = nullptr;
    FakeScreenPainter* painter = nullptr;
    Transform* car = nullptr;
    GameObject* hand = nullptr;
};

TEST_F(ViewCameras, OrbitStaysBetween10And65DegreesAboveTheTarget) {
    struct Case {
        float startXRot;
        float dragY;        // pixels, one held frame
        float wantXRot;
    } cases[] = {
        {-30.0f, 0.0f, -30.0f},
        {-90.0f, 0.0f, -65.0f},      // a configured value past the limit is clamped at start
        {0.0f, 0.0f, -10.0f},
        {-30.0f, 50.0f, -20.0f},     // 0.2 degrees per pixel, same sign as the drag
        {-30.0f, 500.0f, -10.0f},    // cannot look from level with the car or below
        {-30.0f, -500.0f, -65.0f},   // nor from straight above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startXRot + c.dragY);
        Input::Reset();
        CameraOrbit* orbit = MakeOrbit(c.startXRot);
        PointerDown({400, 300});
        Step();
        PointerMove({460, 300 + c.dragY});
        Step();
        EXPECT_NEAR(orbit->xRot, c.wantXRot, 1e-3f);
        EXPECT_NEAR(orbit->yRot, 12.0f, 1e-3f);
        EXPECT_NEAR(Elevation(orbit->transform(), car), -c.wantXRot, 0.05f);
        EXPECT_NEAR((orbit->transform()->position() - car->position()).magnitude(), 5.0f, 1e-3f);
        // It looks at the car.
        const Vector3 toCar = (car->position() - orbit->transform()->position()).normalized();
        EXPECT_GT(Vector3::Dot(orbit->transform()->forward(), toCar), 0.9999f);
        PointerUp({460, 300 + c.dragY});
        Step();
        Destroy(orbit->gameObject());
        Step();
    }
}

TEST_F(ViewCameras, TutorialHandShowsOnTheFirstMakeoverOnlyAndHidesAtTheFirstTouch) {
    CameraOrbit* first = MakeOrbit();
    Step();
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_EQ(Prefs::GetInt("HandTutorial"), 1);
    PointerDown({10, 10});
    Step();
    EXPECT_FALSE(hand->activeSelf());
    PointerUp({10, 10});
    Step();
    Destroy(first->gameObject());
    Step();

    hand->SetActive(true);
    MakeOrbit();
    Step();
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(Prefs::GetInt("HandTutorial"), 1);
}

TEST_F(ViewCameras, OrbitTurnsOnlyWhenEnabledAndFirstEnableRunsTheStartRules) {
    // The level logic enables the camera at the makeover; until then nothing moves or is stored.
    CameraOrbit* orbit = Make<CameraOrbit>("FollowCamera", [&](CameraOrbit& o) {
        o.target = car;
        o.tutorialHand = hand;
        o.SetEnabled(false);
    });
    orbit->transform()->SetPosition({0, 0, 0});
    Steps(3);
    EXPECT_EQ(orbit->transform()->position(), Vector3(0, 0, 0));
    EXPECT_FALSE(Prefs::HasKey("HandTutorial"));
    orbit->SetEnabled(true);
    Step();
    EXPECT_EQ(Prefs::GetInt("HandTutorial"), 1);
    EXPECT_NEAR((orbit->transform()->position() - car->position()).magnitude(), 5.0f, 1e-3f);
}

// The paint lock, in both cameras: off for the drag, back 0.05 s after it ends.
TEST_F(ViewCameras, DragSwitchesPaintingOffUntil50msAfterItEnds) {
    struct Case {
        const char* camera;
        bool orbit;
    } cases[] = {{"CameraOrbit", true}, {"CameraRotate", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera);
        CameraOrbit* orbit = c.orbit ? MakeOrbit() : nullptr;
        CameraRotate* rotate = c.orbit ? nullptr : MakeRotate(false);
        auto begin = [&] { orbit ? orbit->OnBeginDrag() : rotate->OnBeginDrag(); };
        auto end = [&] { orbit ? orbit->OnEndDrag() : rotate->OnEndrag(); };
        Step();
        ASSERT_TRUE(painter->canPaint);

        begin();
        EXPECT_FALSE(painter->canPaint);
        Steps(30);
        EXPECT_FALSE(painter->canPaint);
        end();
        EXPECT_FALSE(painter->canPaint);
        const double waited = SecondsUntilPaintBack();
        EXPECT_GE(waited, 0.05 - 1e-6);
        EXPECT_LT(waited, 0.05 + 1.0 / 60 + 1e-6);

        // A new drag inside the 0.05 s keeps painting off for all of that drag.
        begin();
        end();
        Step();
        begin();
        Steps(10);
        EXPECT_FALSE(painter->canPaint);
        end();
        EXPECT_GT(SecondsUntilPaintBack(), 0.04);
        EXPECT_TRUE(painter->canPaint);

        Destroy(orbit ? static_cast<Object*>(orbit->gameObject()) : rotate->gameObject());
        Step();
    }
}

TEST_F(ViewCameras, DragThatBeginsDuringAStrokeIsRefusedByCameraRotateOnly) {
    CameraOrbit* orbit = MakeOrbit();
    CameraRotate* rotate = MakeRotate(false);
    Step();
    tool->stroke = true;

    rotate->OnBeginDrag();
    EXPECT_FALSE(rotate->isDragging);
    EXPECT_TRUE(painter->canPaint);   // the stroke goes on

    orbit->OnBeginDrag();
    EXPECT_FALSE(painter->canPaint);
    orbit->OnEndDrag();
    SecondsUntilPaintBack();

    // After the stroke the drag must begin again, and then it takes.
    tool->stroke = false;
    Step();
    EXPECT_FALSE(rotate->isDragging);
    rotate->OnBeginDrag();
    EXPECT_TRUE(rotate->isDragging);
    EXPECT_FALSE(painter->canPaint);

    // The main menu has no paint lock at all.
    painter->canPaint = true;
    tool->stroke = true;
    CameraRotate* menu = MakeRotate(true);
    Step();
    menu->OnBeginDrag();
    EXPECT_TRUE(menu->isDragging);
    menu->OnEndrag();
    Steps(10);
    EXPECT_TRUE(painter->canPaint);
    EXPECT_TRUE(menu->screenPainters.empty());
}

TEST_F(ViewCameras, CameraRotateDragsByTheNewMouseAxesWithinItsPitchLimits) {
    CameraRotate* cam = MakeRotate(true);
    Step();
    EXPECT_NEAR(cam->currentDistance, 5.0f, 1e-4f);
    PointerDown({600, 300});
    Step();
    cam->OnBeginDrag();
    // 100 px right: "Mouse X New" = 10 at the default 0.1 sensitivity, 10 * 200 * 0.02 = 40°.
    PointerMove({700, 300});
    Step();
    EXPECT_NEAR(cam->xDeg, 40.0f, 1e-3f);
    EXPECT_EQ(cam->currentPos, Vector2(700, 300));
    EXPECT_EQ(cam->lastPos, cam->currentPos);
    // Dragging up lowers the pitch; far enough, it stops at the limit.
    PointerMove({700, 2300});
    Step();
    EXPECT_NEAR(cam->yDeg, -80.0f, 1e-3f);
    cam->OnEndrag();
    PointerUp({700, 2300});

    // Not dragging, an out-of-range pitch is clamped at once and the view eases there: 0.2 of
    // the way a frame at the default dampening.
    cam->yDeg = 170.0f;
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_EQ(cam->yDeg, 80.0f);
    EXPECT_LT(Quaternion::Angle(cam->transform()->rotation(), Quaternion::Euler(80.0f, 40.0f, 0.0f)), 0.1f);
    // And it sits averageDistance from the centre, looking at it.
    const Vector3 toCar = car->position() - cam->transform()->position();
    EXPECT_NEAR(toCar.magnitude(), 5.0f, 1e-3f);
    EXPECT_GT(Vector3::Dot(cam->transform()->forward(), toCar.normalized()), 0.9999f);
}

TEST_F(ViewCameras, CameraRotateMakesItsOwnTargetAndClampsAngles) {
    CameraRotate* cam = Make<CameraRotate>("MenuCamera", [](CameraRotate& r) {
        r.isMainMenu = true;
        r.averageDistance = 50.0f;   // past maxDistance: the distance eases to 20
        r.transform()->SetPosition({1, 2, 3});
    });
    GameObject* made = GameObject::Find("Cam Target");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(cam->targetObject.get(), made->transform());
    EXPECT_LT((made->transform()->position() - Vector3(1, 2, 53)).magnitude(), 1e-3f);
    Steps(400);
    EXPECT_NEAR(cam->currentDistance, 20.0f, 1e-2f);

    struct Case {
        float angle, min, max, want;
    } cases[] = {
        {-400.0f, -360.0f, 360.0f, -40.0f}, {400.0f, -360.0f, 360.0f, 40.0f}, {100.0f, -80.0f, 80.0f, 80.0f},
        {-370.0f, -80.0f, 80.0f, -10.0f},   {20.0f, -80.0f, 80.0f, 20.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(CameraRotate::ClampAngle(c.angle, c.min, c.max), c.want) << c.angle;
}

} // namespace
} // namespace rs::test
