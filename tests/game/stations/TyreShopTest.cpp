// The tyre shop's timed show on a parked car: its length in frames and seconds, where the tools
// go and how high they lift, and the wheels swapping between the car and the tools.

#include <array>
#include <cmath>

#include "game/gameplay/GameplayFixture.h"
#include "game/stations/Blades.h"
#include "game/stations/TyreShop.h"
#include "platform/media/AnimatorController.h"

namespace rs::test {
namespace {

class TyreShopTest : public GameplayTest {
protected:
    TyreShop* shop = nullptr;
    VehicleController* kit = nullptr;
    std::array<GameObject*, 4> wheels{};

    // A tyre level under way with a wheeled car, and a station whose tools stand `reach` units
    // out from the wheels along the approach axis.
    void Build(PosDirection direction, float reach = 2.0f) {
        levels[0].type = LevelType::Tyre;
        StartLevel(1, 0);
        Frames(2);
        BuildScope build;
        kit = gm->vehicleObj->GetComponent<VehicleController>();
        const Vector3 local[4] = {{-0.8f, 0.3f, 1.3f}, {0.8f, 0.3f, 1.3f}, {-0.8f, 0.3f, -1.3f}, {0.8f, 0.3f, -1.3f}};
        Ref<GameObject>* slots[4] = {&kit->frontLeft, &kit->frontRight, &kit->rearLeft, &kit->rearRight};
        for (int i = 0; i < 4; ++i) {
            wheels[std::size_t(i)] = GameObject::Create("Wheel" + std::to_string(i), gm->vehicleTransform.get());
            wheels[std::size_t(i)]->transform()->SetLocalPosition(local[i]);
            *slots[i] = wheels[std::size_t(i)];
        }
        GameObject* station = GameObject::Create("TyreStation");
        shop = station->AddComponent<TyreShop>();
        shop->posDirection = direction;
        auto controller = std::make_shared<AnimatorController>("Lift");
        controller->AddParameter("open", AnimatorParameterType::Bool);
        auto* animator = station->AddComponent<Animator>();
        animator->SetController(controller);
        animator->SetEnabled(false);
        shop->tyresAnimator = animator;
        Ref<Transform>* tools[4] = {&shop->frontLeftObj, &shop->frontRightObj, &shop->rearLeftObj, &shop->rearRightObj};
        Ref<Transform>* pipes[4] = {&shop->frontLeftPipe, &shop->frontRightPipe, &shop->rearLeftPipe, &shop->rearRightPipe};
        // Placed once the car stands at its end pose: beside each wheel, out along the axis.
        for (int i = 0; i < 4; ++i) {
            GameObject* tool = GameObject::Create("Tool" + std::to_string(i));
            GameObject* socket = GameObject::Create("Socket", tool->transform());
            socket->AddComponent<Blades>()->SetEnabled(false);
            GameObject::Create("Tyre", socket->transform())->SetActive(false);
            *tools[i] = tool->transform();
            *pipes[i] = GameObject::Create("Pipe" + std::to_string(i))->transform();
        }
        toolReach = reach;
        station->SetActive(true);
        shop->SetEnabled(false);
        gm->serviceStations = {station};
        gm->levelInfo->serviceStationNumber = 0;
    }

    // Parks: the dispatch snaps the car, then the tools are set out relative to its wheels.
    void Park() {
        gm->TyreParking();
        const Vector3 out = shop->posDirection == PosDirection::x ? Vector3(toolReach, 0.7f, 0.4f)
                                                                   : Vector3(0.4f, 0.7f, toolReach);
        std::array<Transform*, 4> tools = Tools();
        Transform* pipes[4] = {shop->frontLeftPipe.get(), shop->frontRightPipe.get(), shop->rearLeftPipe.get(),
                               shop->rearRightPipe.get()};
        for (int i = 0; i < 4; ++i) {
            const Vector3 w = wheels[std::size_t(i)]->transform()->position();
            tools[std::size_t(i)]->SetPosition(w + out);
            pipes[i]->SetPosition(w + out * 0.5f);
        }
    }

    std::array<Transform*, 4> Tools() const {
        return {shop->frontLeftObj.get(), shop->frontRightObj.get(), shop->rearLeftObj.get(), shop->rearRightObj.get()};
    }
    bool ToolTyresShown() const {
        for (Transform* t : Tools()) {
            if (!t->GetChild(0)->GetChild(0)->gameObject()->activeSelf()) return false;
        }
        return true;
    }
    bool WheelsShown() const { return wheels[0]->activeSelf() && wheels[3]->activeSelf(); }
    bool Open() const { return shop->tyresAnimator->GetBool("open"); }

    float toolReach = 2.0f;
};

struct Rate {
    float fps;
};

class TyreShopLength : public TyreShopTest, public ::testing::WithParamInterface<Rate> {};

// 301 frames of steps plus 13 seconds of waits: two frame rates pull the two parts apart.
TEST_P(TyreShopLength, WinsAfterItsFramesAndItsSeconds) {
    const float fps = GetParam().fps;
    Build(PosDirection::z);
    Park();
    EXPECT_TRUE(shop->enabled());
    const uint64_t parkedAt = Time::frameCount();
    const uint64_t wonAt = FrameWhen([&] { return gm->isGameOver; }, 5000, 1.0f / fps);
    ASSERT_NE(wonAt, 0u);
    const int frames = int(wonAt - parkedAt);
    EXPECT_NEAR(frames, 301 + int(13.0f * fps), 2) << fps << " fps";
    EXPECT_EQ(shop->progress(), 2);
    EXPECT_TRUE(gm->missionCompletePanel->activeSelf() || gm->isGameOver);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, TyreShopLength, ::testing::Values(Rate{60.0f}, Rate{30.0f}),
                         [](const auto& info) { return std::to_string(int(info.param.fps)) + "fps"; });

TEST_F(TyreShopTest, ToolsTakeTheWheelsUpFiveUnitsAndPutThemBack) {
    Build(PosDirection::x);
    Park();
    const Vector3 wheel = wheels[0]->transform()->position();
    Frames(102);
    // At the wheel after the approach, hose too; the target keeps the tool's own z.
    EXPECT_LT(Vector3::Distance(shop->frontLeftObj->position(), shop->frontLeftPos), 1e-4f);
    EXPECT_NEAR(shop->frontLeftPos.x, wheel.x, 1e-4f);
    EXPECT_NEAR(shop->frontLeftPos.y, wheel.y, 1e-4f);
    EXPECT_NEAR(shop->frontLeftPos.z, wheel.z + 0.4f, 1e-4f);
    EXPECT_LT(Vector3::Distance(shop->frontLeftPipe->position(), shop->frontLeftPipePos), 1e-4f);
    EXPECT_TRUE(Open());
    EXPECT_TRUE(shop->frontLeftObj->GetChild(0)->gameObject()->GetComponent<Blades>()->enabled());
    EXPECT_TRUE(WheelsShown());
    EXPECT_FALSE(ToolTyresShown());

    Frames(150);   // into step 4: the wheels are on the tools
    EXPECT_FALSE(WheelsShown());
    EXPECT_TRUE(ToolTyresShown());

    Frames(250);   // frame ~502: lifted and holding
    EXPECT_FALSE(Open());
    EXPECT_NEAR(shop->frontLeftPos.y, wheel.y + 5.0f, 1e-4f);
    EXPECT_LT(Vector3::Distance(shop->rearRightObj->position(), shop->rearRightPos), 1e-4f);
    EXPECT_LT(Vector3::Distance(shop->frontLeftPipe->position(), shop->frontLeftPipePos), 1e-4f);

    Frames(450);   // frame ~952: back down, wheels on the car again
    EXPECT_NEAR(shop->frontLeftPos.y, wheel.y, 1e-4f);
    EXPECT_LT(Vector3::Distance(shop->frontLeftObj->position(), shop->frontLeftPos), 1e-4f);
    EXPECT_TRUE(WheelsShown());
    EXPECT_FALSE(ToolTyresShown());
    EXPECT_FALSE(gm->isGameOver);
    Frames(140);
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_FALSE(Open());
}

// Too far to reach in 100 steps: the tool stops short, and the lift aims at the wheel target
// raised by 5, not at where the tool stopped.
TEST_F(TyreShopTest, AFarToolStopsShortAndLiftsTowardTheRaisedTarget) {
    Build(PosDirection::x, 8.0f);
    Park();
    const float away = Vector3::Distance(shop->frontLeftObj->position(), wheels[0]->transform()->position() +
                                                                             Vector3(0.0f, 0.0f, 0.4f));
    Frames(102);
    EXPECT_NEAR(Vector3::Distance(shop->frontLeftObj->position(), shop->frontLeftPos), away - 5.0f, 1e-3f);
    const Vector3 stopped = shop->frontLeftObj->position();
    const Vector3 raised = shop->frontLeftPos + Vector3(0.0f, 5.0f, 0.0f);
    Frames(400);
    EXPECT_NEAR(shop->frontLeftPos.y, raised.y, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(shop->frontLeftObj->position(), raised),
                Vector3::Distance(stopped, raised) - 5.0f, 1e-3f);
}

class TyreShopAxis : public TyreShopTest, public ::testing::WithParamInterface<PosDirection> {};

// y and z both move the tools in z (and y), keeping their own x.
TEST_P(TyreShopAxis, KeepsTheToolsOwnX) {
    Build(GetParam());
    Park();
    const Vector3 start = shop->frontRightObj->position();
    const Vector3 wheel = wheels[1]->transform()->position();
    Frames(2);
    EXPECT_NEAR(shop->frontRightPos.x, start.x, 1e-4f);
    EXPECT_NEAR(shop->frontRightPos.y, wheel.y, 1e-4f);
    EXPECT_NEAR(shop->frontRightPos.z, wheel.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Axes, TyreShopAxis, ::testing::Values(PosDirection::y, PosDirection::z),
                         [](const auto& info) { return info.param == PosDirection::y ? "y" : "z"; });

} // namespace
} // namespace rs::test
